#pragma once
// WindowsPlatform: the composition of the Windows program. Everything the
// running program needs from the system, read once at the start and built into
// one Console. The screen is drawn on the console (CONOUT$) whatever standard
// output is; keys come from the console's key events when standard input is
// the console, and from its bytes when it is redirected. Without a console the
// screen runs unseen and failure lines go to standard output.

#include <memory>
#include <optional>

#include "core/io/console.hpp"
#include "core/io/null_display.hpp"
#include "platform/terminal/terminal_display.hpp"
#include "platform/windows/cell_buffer_display.hpp"
#include "platform/windows/console_api.hpp"
#include "platform/windows/console_keys.hpp"
#include "platform/windows/last_resort_handlers.hpp"
#include "platform/windows/redirected_keys.hpp"
#include "platform/windows/windows_console.hpp"

namespace tasvenko {

class WindowsPlatform {
  public:
    explicit WindowsPlatform(ConsoleApi& api);
    ~WindowsPlatform();
    WindowsPlatform(const WindowsPlatform&) = delete;
    WindowsPlatform& operator=(const WindowsPlatform&) = delete;

    Console& console() { return console_; }
    // The end: the last frame (cursor where the model leaves it, in the
    // console's own shape), then the console's settings back. The cells stay.
    void finish();

  private:
    std::unique_ptr<WindowsConsole> takeOverConsole();
    Display& display();
    KeySource& chooseKeys();
    ConsoleStreams streams() const;
    bool keysFromConsole() const { return windowsConsole_ && inputIsConsole_; }

    ConsoleApi& api_;
    ConsoleHandle standardInput_;
    ConsoleHandle standardOutput_;
    bool inputIsConsole_;
    bool outputIsConsole_;
    ConsoleLastResortHandlers lastResort_;            // before the console is taken over
    std::unique_ptr<WindowsConsole> windowsConsole_;  // none without a console
    // The console's display: with escape sequences as on a terminal, or
    // through its cells.
    std::optional<TerminalDisplay> terminalDisplay_;
    std::optional<CellBufferDisplay> cellBufferDisplay_;
    NullDisplay nullDisplay_;
    std::optional<ConsoleKeys> consoleKeys_;
    std::optional<RedirectedKeys> redirectedKeys_;
    Console console_;
};

}  // namespace tasvenko
