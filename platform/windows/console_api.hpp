#pragma once
// ConsoleApi: the calls the Windows program makes to its system, as plain
// values: the standard handles and files, the console's modes, cursor, buffer
// and input, the control handler, the crash filter and the keyboard layout's
// dead keys. Win32ConsoleApi makes the real calls; everything else in the
// platform layer goes through this interface and is free of windows.h, so the
// whole start, run and end are tested on simulated consoles on any host.
//
// The numbers are the Win32 ones; the Windows build checks each against
// windows.h. Coordinates count from 0, in the console's buffer.

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/windows/console_key_event.hpp"

namespace tasvenko {

using ConsoleHandle = void*;

namespace console_mode {
// Input.
inline constexpr std::uint32_t processedInput = 0x0001;
inline constexpr std::uint32_t lineInput = 0x0002;
inline constexpr std::uint32_t echoInput = 0x0004;
inline constexpr std::uint32_t windowInput = 0x0008;
inline constexpr std::uint32_t insertMode = 0x0020;
inline constexpr std::uint32_t quickEditMode = 0x0040;
inline constexpr std::uint32_t extendedFlags = 0x0080;  // quick edit and insert are set, not kept
// Output.
inline constexpr std::uint32_t processedOutput = 0x0001;
inline constexpr std::uint32_t wrapAtEndOfLine = 0x0002;
inline constexpr std::uint32_t virtualTerminalProcessing = 0x0004;
}  // namespace console_mode

// CONSOLE_CURSOR_INFO: the size is the percent of the cell filled, from the bottom.
struct ConsoleCursor {
    std::uint32_t size = 25;
    bool visible = true;

    friend bool operator==(const ConsoleCursor& a, const ConsoleCursor& b) {
        return a.size == b.size && a.visible == b.visible;
    }
};

struct ConsolePlace {
    int column = 0;
    int row = 0;
};

// The part of CONSOLE_SCREEN_BUFFER_INFO the program reads.
struct ConsoleBufferInfo {
    ConsolePlace cursor;
    std::uint16_t attributes = 0x07;  // the colours the console writes in
    // The window on the buffer, inclusive.
    int windowLeft = 0;
    int windowTop = 0;
    int windowRight = 0;
    int windowBottom = 0;
};

// CHAR_INFO: one UTF-16 unit and the PC attribute (background in the high nibble).
struct ConsoleCell {
    char16_t character = u' ';
    std::uint16_t attributes = 0x07;
};

// An INPUT_RECORD: a key event, a change of the buffer's size, or anything else
// (mouse, menu, focus), which the program passes over.
struct ConsoleInput {
    enum class Kind : std::uint8_t { key, windowBufferSize, other };
    Kind kind = Kind::other;
    ConsoleKeyEvent key;
};

enum class StandardStream : std::uint8_t { input, output, error };
enum class FileKind : std::uint8_t { unknown, disk, character, pipe };

namespace control_event {
inline constexpr std::uint32_t ctrlC = 0;
inline constexpr std::uint32_t ctrlBreak = 1;
inline constexpr std::uint32_t close = 2;
inline constexpr std::uint32_t logoff = 5;
inline constexpr std::uint32_t shutdown = 6;
}  // namespace control_event

// True when the event is handled; false lets the system go on (and end the
// process after a close, log-off or shut-down).
using ControlHandler = bool (*)(std::uint32_t event);
// What the crash filter returns: the crash goes on to the system's handling.
inline constexpr long crashContinueSearch = 0;
using CrashFilter = long (*)();

// MapVirtualKeyW(..., MAPVK_VK_TO_CHAR) sets this bit for a dead key.
inline constexpr std::uint32_t deadKeyBit = 0x80000000u;

class ConsoleApi {
  public:
    virtual ~ConsoleApi() = default;

    // Files: standard input, output and error whatever they are.
    virtual ConsoleHandle standardHandle(StandardStream stream) = 0;
    virtual FileKind fileKind(ConsoleHandle file) = 0;
    // The name of the pipe behind the handle, without the device (empty when
    // it has none): "\\msys-1a2b-pty0-to-master".
    virtual std::u16string pipeName(ConsoleHandle pipe) = 0;
    virtual bool readFile(ConsoleHandle file, void* bytes, std::uint32_t size,
                          std::uint32_t& got) = 0;
    virtual bool writeFile(ConsoleHandle file, const void* bytes, std::uint32_t size,
                           std::uint32_t& written) = 0;
    virtual bool bytesInPipe(ConsoleHandle pipe, std::uint32_t& available) = 0;

    // The console's own input and output (CONIN$ and CONOUT$); null when the
    // process has no console.
    virtual ConsoleHandle openConsoleInput() = 0;
    virtual ConsoleHandle openConsoleOutput() = 0;
    virtual void close(ConsoleHandle handle) = 0;

    virtual bool getMode(ConsoleHandle console, std::uint32_t& mode) = 0;
    virtual bool setMode(ConsoleHandle console, std::uint32_t mode) = 0;
    virtual bool getCursor(ConsoleHandle output, ConsoleCursor& cursor) = 0;
    virtual bool setCursor(ConsoleHandle output, const ConsoleCursor& cursor) = 0;
    virtual bool setCursorPlace(ConsoleHandle output, ConsolePlace place) = 0;
    virtual bool bufferInfo(ConsoleHandle output, ConsoleBufferInfo& info) = 0;

    // WriteConsoleW: text as typed at the cursor (sequences acted on in
    // virtual-terminal mode).
    virtual bool write(ConsoleHandle output, const char16_t* text, std::uint32_t size,
                       std::uint32_t& written) = 0;
    // One row of cells from `place` on, read or written without moving the cursor.
    virtual bool readCells(ConsoleHandle output, ConsoleCell* cells, int count,
                           ConsolePlace place) = 0;
    virtual bool writeCells(ConsoleHandle output, const ConsoleCell* cells, int count,
                            ConsolePlace place) = 0;

    // True when input is waiting; false once `timeout` has passed without.
    // True at once where only a read can tell that the console is gone.
    virtual bool waitForInput(ConsoleHandle input, std::chrono::milliseconds timeout) = 0;
    virtual bool inputCount(ConsoleHandle input, std::uint32_t& count) = 0;
    // Waits for at least one record.
    virtual bool readInput(ConsoleHandle input, ConsoleInput* records, std::uint32_t size,
                           std::uint32_t& got) = 0;
    virtual bool writeInput(ConsoleHandle input, const ConsoleKeyEvent& key) = 0;

    virtual void addControlHandler(ControlHandler handler) = 0;
    virtual void setCrashFilter(CrashFilter filter) = 0;
    // MapVirtualKeyW(virtualKey, MAPVK_VK_TO_CHAR).
    virtual std::uint32_t characterOfVirtualKey(std::uint16_t virtualKey) = 0;
};

}  // namespace tasvenko
