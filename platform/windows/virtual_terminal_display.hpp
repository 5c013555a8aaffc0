#pragma once
// VirtualTerminalDisplay: shows the TextScreen on a console that acts on
// escape sequences, exactly as on a terminal. Each frame is the renderer's
// difference to the last one, written in one piece; the last frame is kept so
// the whole screen can be drawn again when the window changes.

#include <optional>
#include <string>

#include "console/ansi/renderer.hpp"
#include "platform/windows/console_display.hpp"
#include "platform/windows/windows_console.hpp"

namespace tasvenko {

class VirtualTerminalDisplay : public ConsoleDisplay {
  public:
    explicit VirtualTerminalDisplay(WindowsConsole& console);

    void present(const TextScreen& screen) override;
    void bell() override;
    void windowChanged() override;

  private:
    WindowsConsole& console_;
    Renderer renderer_;
    std::optional<TextScreen> shown_;
    std::string frame_;  // reused, so a frame allocates nothing once warmed up
};

}  // namespace tasvenko
