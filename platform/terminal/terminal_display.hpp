#pragma once
// TerminalDisplay: shows the TextScreen on anything that takes a terminal's
// bytes (a terminal device, a console in virtual-terminal mode). Each frame is
// the renderer's difference to the last one, written in one piece; the last
// frame is kept so the whole screen can be drawn again after a resize or a
// resume.

#include <optional>
#include <string>

#include "console/io/console.hpp"
#include "platform/terminal/renderer.hpp"
#include "platform/terminal/terminal_output.hpp"

namespace tasvenko {

class TerminalDisplay : public Display {
  public:
    TerminalDisplay(TerminalOutput& output, TerminalCapabilities capabilities, int rows,
                    int columns);

    void present(const TextScreen& screen) override;
    void bell() override;

    // Draws the last frame again, every cell of it.
    void redrawAll();
    // The terminal has this size now; the next frame draws everything.
    void resize(int rows, int columns);

  private:
    TerminalOutput& output_;
    Renderer renderer_;
    std::optional<TextScreen> shown_;
    std::string frame_;  // reused, so a frame allocates nothing once warmed up
};

}  // namespace tasvenko
