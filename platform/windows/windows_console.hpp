#pragma once
// WindowsConsole: the console the program runs in, reached as CONIN$ and
// CONOUT$ whatever standard input and output are. It owns the console's modes
// for the run and the one restore that every way out runs: the normal end, a
// stop, std::terminate, and the control handler when the console is closed or
// the user logs off.
//
// Input: key events (and window-size events), without line input, echo or
// processed input, so that Ctrl-C arrives as a key. The control handler turns
// Ctrl-C and Ctrl-Break where they come as signals instead (Ctrl-Break always,
// Ctrl-C under Wine) back into key events at the end of the input.
//
// Output: virtual-terminal mode in UTF-8 without wrapping at the end of a
// line, when the console acts on escape sequences. A console that refuses the
// mode (before Windows 10) or accepts it but takes the sequences as text
// (Wine's) is drawn on through its cell buffer instead.
//
// Failures: a console whose modes cannot be read is no console. A failed read
// or write means the console is gone: restore what can be restored and end
// the program with status 1 (ForcedEnd). Everything else (cursor, code page)
// is best effort.

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>

#include "console/io/forced_end.hpp"
#include "console/io/window_size.hpp"
#include "console/screen/cell.hpp"
#include "platform/terminal/terminal_output.hpp"

namespace tasvenko {

// The part of the console's buffer that its window shows.
struct ConsoleWindow {
    int left = 0;
    int top = 0;
    WindowSize size;
    WORD attributes = 0x07;  // the colours the console writes in
};

class WindowsConsole : public TerminalOutput {
  public:
    // Empty when the process has no console.
    static std::unique_ptr<WindowsConsole> open();
    WindowsConsole(HANDLE input, HANDLE output);
    ~WindowsConsole();  // restores, then closes
    WindowsConsole(const WindowsConsole&) = delete;
    WindowsConsole& operator=(const WindowsConsole&) = delete;

    // Saves the modes, the output code page and the cursor, sets the
    // program's, and installs the control handler. False, with nothing
    // changed, when the console's modes cannot be read.
    bool takeOver();
    // Puts everything saved back. Does nothing unless taken over, so a second
    // call (or one from the control handler's thread) is harmless.
    void restore() noexcept;

    // The console acts on escape sequences (virtual-terminal output).
    bool actsOnSequences() const { return actsOnSequences_; }
    HANDLE input() const { return input_; }
    HANDLE output() const { return output_; }
    ConsoleWindow window() const;

    // Writes all of `bytes`; a console that takes no more ends the program
    // (hangUp). Nothing is written once it is gone.
    void write(std::string_view bytes) override;
    // Hidden, or shown as an underline (a quarter of the cell) or the lower
    // half of the cell; terminalOwn is the cursor the console had at the start.
    void setCursor(CursorShape shape);
    // Puts a key event at the end of the console's input (the control handler).
    void postKey(WORD virtualKey, WCHAR character, DWORD controlKeyState);

    // The console is gone: restore what can be restored and end the program
    // with status 1 (throws ForcedEnd).
    [[noreturn]] void hangUp();

  private:
    void setOutputMode();

    HANDLE input_;
    HANDLE output_;
    DWORD savedInputMode_ = 0;
    DWORD savedOutputMode_ = 0;
    UINT savedOutputCodePage_ = 0;
    CONSOLE_CURSOR_INFO savedCursor_{};
    bool actsOnSequences_ = false;
    std::atomic<bool> takenOver_{false};
    // Held by each write and by the restore, so that the control handler's
    // restore does not cut into a frame; the restore waits at most a moment.
    std::timed_mutex writing_;
};

// Restores the console that is taken over, if any: what the last-resort
// handlers run.
void restoreTakenOverConsole() noexcept;

}  // namespace tasvenko
