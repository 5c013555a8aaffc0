/*
 * Declares the ConsoleApi that talks to the running system; WindowsConsole and WindowsPlatform
 * hold it by ConsoleApi reference. Most calls return false on failure and hand their values back
 * through reference parameters. Its one piece of state decides whether waitForInput or the read
 * after it does the waiting.
 */
#pragma once
// Win32ConsoleApi: the ConsoleApi of a real Windows process, each call the
// Win32 function of the same meaning. Only its source includes windows.h.

#include "platform/windows/console_api.hpp"

namespace tasvenko {

class Win32ConsoleApi final : public ConsoleApi {
  public:
    // Has to set waitByReading_, which has no default value.
    Win32ConsoleApi();

    ConsoleHandle standardHandle(StandardStream stream) override;
    FileKind fileKind(ConsoleHandle file) override;
    std::u16string pipeName(ConsoleHandle pipe) override;
    bool readFile(ConsoleHandle file, void* bytes, std::uint32_t size, std::uint32_t& got) override;
    bool writeFile(ConsoleHandle file, const void* bytes, std::uint32_t size,
                   std::uint32_t& written) override;
    bool bytesInPipe(ConsoleHandle pipe, std::uint32_t& available) override;

    // The caller owns an opened handle and gives it to close(). WindowsConsole::open takes null as
    // failure and closes the other handle if that one did open.
    ConsoleHandle openConsoleInput() override;
    ConsoleHandle openConsoleOutput() override;
    void close(ConsoleHandle handle) override;

    bool getMode(ConsoleHandle console, std::uint32_t& mode) override;
    bool setMode(ConsoleHandle console, std::uint32_t mode) override;
    bool getCursor(ConsoleHandle output, ConsoleCursor& cursor) override;
    bool setCursor(ConsoleHandle output, const ConsoleCursor& cursor) override;
    bool setCursorPlace(ConsoleHandle output, ConsolePlace place) override;
    // The window's edges are inclusive: top 0 and bottom 24 make 25 rows.
    bool bufferInfo(ConsoleHandle output, ConsoleBufferInfo& info) override;

    // `size` counts UTF-16 units, not bytes. A call may take part of the text:
    // WindowsConsole::writeAll goes on after `written` units and treats 0 as failure.
    bool write(ConsoleHandle output, const char16_t* text, std::uint32_t size,
               std::uint32_t& written) override;
    bool readCells(ConsoleHandle output, ConsoleCell* cells, int count,
                   ConsolePlace place) override;
    bool writeCells(ConsoleHandle output, const ConsoleCell* cells, int count,
                    ConsolePlace place) override;

    bool waitForInput(ConsoleHandle input, std::chrono::milliseconds timeout) override;
    bool inputCount(ConsoleHandle input, std::uint32_t& count) override;
    bool readInput(ConsoleHandle input, ConsoleInput* records, std::uint32_t size,
                   std::uint32_t& got) override;
    bool writeInput(ConsoleHandle input, const ConsoleKeyEvent& key) override;

    void addControlHandler(ControlHandler handler) override;
    void setCrashFilter(CrashFilter filter) override;
    std::uint32_t characterOfVirtualKey(std::uint16_t virtualKey) override;

  private:
    bool waitByReading_;  // the wait is left to the read that follows (Wine)
};

}  // namespace tasvenko
