#pragma once
// TerminalDisplay: shows the TextScreen on anything that takes a terminal's
// bytes (a terminal device, a console in virtual-terminal mode). Each frame is
// the renderer's difference to what the terminal shows, written in one piece.

#include <string>

#include "core/io/console.hpp"
#include "platform/terminal/renderer.hpp"
#include "platform/terminal/terminal_output.hpp"

namespace tasvenko {

class TerminalDisplay : public Display {
  public:
    TerminalDisplay(TerminalOutput& output, TerminalCapabilities capabilities, WindowSize size);

    void present(const TextScreen& screen) override;
    void bell() override;
    void windowChanged(WindowSize size) override;
    void stopShown(std::string_view line, bool keyAwaited) override;
    // See Renderer::finish.
    void finish() override;

  private:
    TerminalOutput& output_;
    Renderer renderer_;
    std::string frame_;  // reused, so a frame allocates nothing once warmed up
};

}  // namespace tasvenko
