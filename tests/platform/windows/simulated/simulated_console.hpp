#pragma once
// Simulated Windows consoles behind the ConsoleApi, so the Windows layer's
// whole start, run and end runs on any host. They behave like consoles rather
// than only record calls: modes, cursor, window and buffer have a state that
// each call reads or changes, keys wait in an input queue, the control handler
// and the crash filter are called as the system calls them.
//
// - VirtualTerminalConsole: a Windows 10 and later console. With
//   ENABLE_VIRTUAL_TERMINAL_PROCESSING on, what is written goes to libvterm
//   as UTF-8; with it off, every character lands in the buffer as a glyph (an
//   Esc shows as an arrow), as on a legacy console.
// - LegacyConsole: a buffer of cells with attributes and no virtual-terminal
//   mode: it refuses the mode, or accepts it and ignores it as Wine does.
//
// Time is simulated: a wait with nothing in the queue runs the next idle
// action (what the user or the system does next: typing, a size change, a
// control event) and counts as its full timeout. With no action left, the
// console's input is gone: the read fails.

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/windows/console_api.hpp"
#include "support/expected_screens.hpp"
#include "support/pty/vterm_screen.hpp"

namespace tasvenko::testing {

// What a standard handle is: the console, or a file or pipe of its own.
struct SimulatedFile {
    FileKind kind = FileKind::character;  // character: the console itself
    std::u16string pipeName;
    std::string bytes;    // what reading it gives
    std::string written;  // what was written to it
    std::size_t read = 0;
};

class SimulatedConsole : public ConsoleApi {
  public:
    SimulatedConsole(int rows, int columns);

    // The start: the user's own settings, which the end must give back.
    std::uint32_t inputMode = console_mode::processedInput | console_mode::lineInput |
                              console_mode::echoInput | console_mode::insertMode |
                              console_mode::quickEditMode | console_mode::extendedFlags;
    std::uint32_t outputMode = console_mode::processedOutput | console_mode::wrapAtEndOfLine;
    ConsoleCursor cursor{25, true};
    bool hasConsole = true;
    SimulatedFile standardInput;
    SimulatedFile standardOutput;
    SimulatedFile standardError;
    // The layout's dead keys (MapVirtualKeyW's answer with the top bit set).
    std::vector<std::uint16_t> deadKeys;

    // Key presses and releases of plain ASCII text ('\r' is Enter).
    void type(std::string_view text);
    void press(const ConsoleKeyEvent& key);  // the press and its release
    void whenIdle(std::function<void()> action) { idle_.push_back(std::move(action)); }
    // The window changes; a buffer-size event only when `withEvent`.
    virtual void resizeWindow(int rows, int columns, bool withEvent);
    // As the system calls it: on a thread of its own. The handler's answer.
    bool sendControlEvent(std::uint32_t event);
    // As a crash calls it: the filter's answer (none installed: -1).
    long crash();

    // Empty when the modes and the cursor are as at the start (and, on the
    // virtual-terminal console, the terminal's modes after the sequences). The
    // seam has no code page call: the program cannot change it.
    virtual std::string leftChanged() const;
    // The window's top left 80x25 in the forms of the expected screens.
    virtual std::string textPicture() const = 0;
    virtual std::string colourPicture() const = 0;
    virtual ConsolePlace cursorInWindow() const = 0;  // from 1
    virtual bool cursorShown() const = 0;
    virtual std::string rowText(int row) const = 0;  // of the window, from 1, as UTF-8
    // The console's input goes away under the program: every read fails.
    void closeInput() { gone_ = true; }
    // Empty when the window shows the expected screen and cursor.
    std::string differences(const ExpectedScreen& expected) const;

    int bells = 0;
    std::chrono::milliseconds elapsed{0};  // the simulated time spent waiting
    std::chrono::milliseconds longestWait{0};
    int windowLooks = 0;                  // calls of bufferInfo
    int inputCalls = 0;                   // calls of waitForInput, inputCount and readInput
    std::vector<std::uint32_t> modesSet;  // every mode the program set, in order

    // ConsoleApi.
    ConsoleHandle standardHandle(StandardStream stream) override;
    FileKind fileKind(ConsoleHandle file) override;
    std::u16string pipeName(ConsoleHandle pipe) override;
    bool readFile(ConsoleHandle file, void* bytes, std::uint32_t size, std::uint32_t& got) override;
    bool writeFile(ConsoleHandle file, const void* bytes, std::uint32_t size,
                   std::uint32_t& written) override;
    bool bytesInPipe(ConsoleHandle pipe, std::uint32_t& available) override;
    ConsoleHandle openConsoleInput() override;
    ConsoleHandle openConsoleOutput() override;
    void close(ConsoleHandle) override {}
    bool getMode(ConsoleHandle console, std::uint32_t& mode) override;
    bool setMode(ConsoleHandle console, std::uint32_t mode) override;
    bool getCursor(ConsoleHandle output, ConsoleCursor& got) override;
    bool setCursor(ConsoleHandle output, const ConsoleCursor& set) override;
    bool bufferInfo(ConsoleHandle output, ConsoleBufferInfo& info) override;
    bool write(ConsoleHandle output, const char16_t* text, std::uint32_t size,
               std::uint32_t& written) override;
    bool waitForInput(ConsoleHandle input, std::chrono::milliseconds timeout) override;
    bool inputCount(ConsoleHandle input, std::uint32_t& count) override;
    bool readInput(ConsoleHandle input, ConsoleInput* records, std::uint32_t size,
                   std::uint32_t& got) override;
    bool writeInput(ConsoleHandle input, const ConsoleKeyEvent& key) override;
    void addControlHandler(ControlHandler handler) override { controlHandler_ = handler; }
    void setCrashFilter(CrashFilter filter) override { crashFilter_ = filter; }
    std::uint32_t characterOfVirtualKey(std::uint16_t virtualKey) override;

  protected:
    // The output mode the console takes (false: refused).
    virtual bool acceptsOutputMode(std::uint32_t mode) const = 0;
    // WriteConsoleW in the current output mode.
    virtual void writeText(std::u16string_view text) = 0;
    virtual ConsolePlace cursorPlace() const = 0;
    // Writes a character as a legacy console does: processed controls act,
    // everything else is a glyph at the cursor.
    void writeAsCharacters(std::u16string_view text);
    virtual void putGlyph(char16_t glyph) = 0;
    virtual void carriageReturn() = 0;
    virtual void lineFeed() = 0;
    virtual void backspace() = 0;

    bool gone_ = false;  // the input is closed, or no more actions: reads fail
    int rows_;
    int columns_;

  private:
    bool runIdleAction();
    bool isConsoleHandle(ConsoleHandle handle) const;
    SimulatedFile* fileOf(ConsoleHandle handle);

    std::uint32_t startInputMode_ = 0;
    std::uint32_t startOutputMode_ = 0;
    ConsoleCursor startCursor_;
    bool started_ = false;
    std::deque<ConsoleInput> input_;
    std::deque<std::function<void()>> idle_;
    ControlHandler controlHandler_ = nullptr;
    CrashFilter crashFilter_ = nullptr;
};

class VirtualTerminalConsole : public SimulatedConsole {
  public:
    explicit VirtualTerminalConsole(int rows = screenRows, int columns = screenColumns);

    void resizeWindow(int rows, int columns, bool withEvent) override;
    std::string leftChanged() const override;
    std::string textPicture() const override;
    std::string colourPicture() const override;
    ConsolePlace cursorInWindow() const override;
    bool cursorShown() const override;
    std::string rowText(int row) const override { return vterm_.rowText(row); }
    const VtermScreen& screen() const { return vterm_; }
    // Everything acted on as sequences, as UTF-8.
    const std::string& sequences() const { return sequences_; }

    bool setCursor(ConsoleHandle output, const ConsoleCursor& set) override;
    bool setCursorPlace(ConsoleHandle output, ConsolePlace place) override;
    bool readCells(ConsoleHandle output, ConsoleCell* cells, int count,
                   ConsolePlace place) override;
    bool writeCells(ConsoleHandle output, const ConsoleCell* cells, int count,
                    ConsolePlace place) override;

  protected:
    bool acceptsOutputMode(std::uint32_t) const override { return true; }
    void writeText(std::u16string_view text) override;
    ConsolePlace cursorPlace() const override;
    void putGlyph(char16_t glyph) override;
    void carriageReturn() override { vterm_.feed("\r"); }
    void lineFeed() override { vterm_.feed("\n"); }
    void backspace() override { vterm_.feed("\b"); }

  private:
    VtermScreen vterm_;
    std::string sequences_;
};

class LegacyConsole : public SimulatedConsole {
  public:
    // Wine takes the virtual-terminal mode without acting on it.
    enum class VirtualTerminalMode { refused, ignored };
    explicit LegacyConsole(VirtualTerminalMode mode = VirtualTerminalMode::refused,
                           int rows = screenRows, int columns = screenColumns);

    std::string textPicture() const override;
    std::string colourPicture() const override;
    ConsolePlace cursorInWindow() const override;
    bool cursorShown() const override { return cursor.visible; }
    std::string rowText(int row) const override;
    ConsoleCell cell(int row, int column) const;  // in the buffer, from 0

    bool setCursorPlace(ConsoleHandle output, ConsolePlace place) override;
    bool readCells(ConsoleHandle output, ConsoleCell* cells, int count,
                   ConsolePlace place) override;
    bool writeCells(ConsoleHandle output, const ConsoleCell* cells, int count,
                    ConsolePlace place) override;

    // The buffer is larger than the window, as a console's is.
    static constexpr int bufferRows = 60;
    static constexpr int bufferColumns = 120;

  protected:
    bool acceptsOutputMode(std::uint32_t mode) const override;
    void writeText(std::u16string_view text) override { writeAsCharacters(text); }
    ConsolePlace cursorPlace() const override { return place_; }
    void putGlyph(char16_t glyph) override;
    void carriageReturn() override { place_.column = 0; }
    void lineFeed() override;
    void backspace() override;

  private:
    ConsoleCell& at(ConsolePlace place);
    VirtualTerminalMode virtualTerminal_;
    std::vector<ConsoleCell> cells_;
    ConsolePlace place_;
};

}  // namespace tasvenko::testing
