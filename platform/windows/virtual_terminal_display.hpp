#pragma once
// VirtualTerminalDisplay: shows the TextScreen on a console that acts on
// escape sequences, exactly as on a terminal (the same TerminalDisplay), and
// draws everything again when the console's window changes.

#include "platform/terminal/terminal_display.hpp"
#include "platform/windows/console_display.hpp"
#include "platform/windows/windows_console.hpp"

namespace tasvenko {

class VirtualTerminalDisplay : public ConsoleDisplay {
  public:
    explicit VirtualTerminalDisplay(WindowsConsole& console);

    void present(const TextScreen& screen) override { display_.present(screen); }
    void bell() override { display_.bell(); }
    void windowChanged() override;

  private:
    WindowsConsole& console_;
    TerminalDisplay display_;
};

}  // namespace tasvenko
