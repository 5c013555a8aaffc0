#pragma once
// WindowsConsole: the console the program runs in, reached as CONIN$ and
// CONOUT$ whatever standard input and output are. It owns the console's modes
// for the run and the one restore that every way out runs: the normal end, a
// stop, std::terminate, a crash (the unhandled-exception filter), and the
// control handler when the console is closed or the user logs off.
//
// Input: key events (and window-size events), without line input, echo or
// processed input, so that Ctrl-C arrives as a key; quick edit (selecting with
// the mouse, which would freeze the output) and the insert flag off. The
// control handler turns Ctrl-C and Ctrl-Break where they come as signals
// instead (Ctrl-Break always, Ctrl-C under Wine) back into key events at the
// end of the input.
//
// Output: virtual-terminal mode without wrapping at the end of a line, when
// the console acts on escape sequences; the terminal's bytes are written as
// UTF-16, so the code page plays no part and is left as it is. A console that
// refuses the mode (before Windows 10) or accepts it but takes the sequences
// as text (Wine's) is drawn on through its cell buffer instead.
//
// Failures: a console whose modes cannot be read is no console. A failed read
// or write means the console is gone: restore what can be restored and end
// the program with status 1 (ForcedEnd). Everything else (the cursor) is best
// effort.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/io/forced_end.hpp"
#include "core/io/window_size.hpp"
#include "core/screen/cell.hpp"
#include "platform/terminal/terminal_output.hpp"
#include "platform/windows/console_api.hpp"

namespace tasvenko {

// The part of the console's buffer that its window shows.
struct ConsoleWindow {
    int left = 0;
    int top = 0;
    WindowSize size;
    std::uint16_t attributes = 0x07;  // the colours the console writes in

    friend bool operator==(const ConsoleWindow& a, const ConsoleWindow& b) {
        return a.left == b.left && a.top == b.top && a.size.rows == b.size.rows &&
               a.size.columns == b.size.columns;
    }
    friend bool operator!=(const ConsoleWindow& a, const ConsoleWindow& b) { return !(a == b); }
};

class WindowsConsole final : public TerminalOutput {
  public:
    // Empty when the process has no console.
    static std::unique_ptr<WindowsConsole> open(ConsoleApi& api);
    WindowsConsole(ConsoleApi& api, ConsoleHandle input, ConsoleHandle output);
    ~WindowsConsole();  // restores, then closes
    WindowsConsole(const WindowsConsole&) = delete;
    WindowsConsole& operator=(const WindowsConsole&) = delete;

    // Saves the modes and the cursor, sets the program's, and installs the
    // control handler. False, with nothing changed, when the console's modes
    // cannot be read.
    bool takeOver();
    // Puts everything saved back. Does nothing unless taken over, so a second
    // call (or one from the control handler's thread) is harmless.
    void restore() noexcept;

    // The console acts on escape sequences (virtual-terminal output).
    bool actsOnSequences() const { return actsOnSequences_; }
    ConsoleApi& api() const { return api_; }
    ConsoleHandle input() const { return input_; }
    ConsoleHandle output() const { return output_; }
    // Taken to be the screen's size when the console does not tell.
    ConsoleWindow window() const { return readWindow().value_or(ConsoleWindow{}); }
    // Empty when the console does not tell: while the program runs, it is gone.
    std::optional<ConsoleWindow> readWindow() const;

    // Writes all of `bytes` (UTF-8) as UTF-16; a console that takes no more
    // ends the program (hangUp). Nothing is written once it is gone.
    void write(std::string_view bytes) override;
    // One row of cells from `place` on, in the buffer, and the cursor's place
    // there: the cell buffer's drawing. Nothing is drawn once it is gone.
    void writeCells(const ConsoleCell* cells, int count, ConsolePlace place);
    void placeCursor(ConsolePlace place);
    // Hidden, or shown as an underline (a quarter of the cell) or the lower
    // half of the cell; terminalOwn is the cursor the console had at the start.
    void setCursor(CursorShape shape);
    // Puts a key event at the end of the console's input (the control handler).
    void postKey(const ConsoleKeyEvent& key);

    // The console is gone: restore what can be restored and end the program
    // with status 1 (throws ForcedEnd).
    [[noreturn]] void hangUp();

  private:
    void setOutputMode();
    bool writeAll(std::u16string_view text);

    ConsoleApi& api_;
    ConsoleHandle input_;
    ConsoleHandle output_;
    std::uint32_t savedInputMode_ = 0;
    std::uint32_t savedOutputMode_ = 0;
    ConsoleCursor savedCursor_;
    bool actsOnSequences_ = false;
    std::atomic<bool> takenOver_{false};
    std::u16string wide_;  // reused, so a frame allocates nothing once warmed up
    // Held by each write and cursor change and by the restore, so that the control handler's
    // restore does not cut into a frame; the restore waits at most a moment.
    std::timed_mutex writing_;
};

// Restores the console that is taken over, if any: what the last-resort
// handlers run.
void restoreTakenOverConsole() noexcept;

}  // namespace tasvenko
