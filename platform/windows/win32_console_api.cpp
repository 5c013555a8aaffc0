/*
 * Carries out the console interface with Win32 calls, translating between the program's plain
 * structs and the system's own. Failures go back to the caller as a false, null or empty result.
 * Control events and crashes arrive in two free callbacks, which find the program's handler in
 * process-wide atomics, so there is one handler of each kind for the whole process. Whether input
 * is waited for or simply read is settled once, in the constructor, and waitForInput follows it.
 */
#include "platform/windows/win32_console_api.hpp"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <vector>

namespace tasvenko {
namespace {

// The seam's own numbers are the ones windows.h gives.
static_assert(virtual_key::cancel == VK_CANCEL && virtual_key::back == VK_BACK &&
              virtual_key::tab == VK_TAB && virtual_key::clear == VK_CLEAR &&
              virtual_key::enter == VK_RETURN && virtual_key::shift == VK_SHIFT &&
              virtual_key::control == VK_CONTROL && virtual_key::menu == VK_MENU &&
              virtual_key::capital == VK_CAPITAL && virtual_key::escape == VK_ESCAPE);
static_assert(virtual_key::prior == VK_PRIOR && virtual_key::next == VK_NEXT &&
              virtual_key::end == VK_END && virtual_key::home == VK_HOME &&
              virtual_key::left == VK_LEFT && virtual_key::up == VK_UP &&
              virtual_key::right == VK_RIGHT && virtual_key::down == VK_DOWN &&
              virtual_key::insert == VK_INSERT && virtual_key::del == VK_DELETE);
static_assert(virtual_key::leftWindows == VK_LWIN && virtual_key::rightWindows == VK_RWIN &&
              virtual_key::numpad0 == VK_NUMPAD0 && virtual_key::numpad9 == VK_NUMPAD9 &&
              virtual_key::f1 == VK_F1 && virtual_key::f12 == VK_F12 &&
              virtual_key::numLock == VK_NUMLOCK && virtual_key::scrollLock == VK_SCROLL &&
              virtual_key::leftShift == VK_LSHIFT && virtual_key::rightMenu == VK_RMENU);
static_assert(control_key::rightAlt == RIGHT_ALT_PRESSED &&
              control_key::leftAlt == LEFT_ALT_PRESSED &&
              control_key::rightCtrl == RIGHT_CTRL_PRESSED &&
              control_key::leftCtrl == LEFT_CTRL_PRESSED && control_key::shift == SHIFT_PRESSED &&
              control_key::enhancedKey == ENHANCED_KEY);
// Modes pass through getMode and setMode as plain numbers, without translation, so each flag has
// to have the system's own value.
static_assert(console_mode::processedInput == ENABLE_PROCESSED_INPUT &&
              console_mode::lineInput == ENABLE_LINE_INPUT &&
              console_mode::echoInput == ENABLE_ECHO_INPUT &&
              console_mode::windowInput == ENABLE_WINDOW_INPUT &&
              console_mode::insertMode == ENABLE_INSERT_MODE &&
              console_mode::quickEditMode == ENABLE_QUICK_EDIT_MODE &&
              console_mode::extendedFlags == ENABLE_EXTENDED_FLAGS);
static_assert(console_mode::processedOutput == ENABLE_PROCESSED_OUTPUT &&
              console_mode::wrapAtEndOfLine == ENABLE_WRAP_AT_EOL_OUTPUT &&
              console_mode::virtualTerminalProcessing == ENABLE_VIRTUAL_TERMINAL_PROCESSING);
static_assert(control_event::ctrlC == CTRL_C_EVENT &&
              control_event::ctrlBreak == CTRL_BREAK_EVENT &&
              control_event::close == CTRL_CLOSE_EVENT &&
              control_event::logoff == CTRL_LOGOFF_EVENT &&
              control_event::shutdown == CTRL_SHUTDOWN_EVENT);
// restoreOnCrash returns this constant, and onCrash hands it to the system unchanged.
static_assert(crashContinueSearch == EXCEPTION_CONTINUE_SEARCH);
// Text is handed to the wide calls by casting its pointer, and counts are copied to and from
// DWORD, so the sizes must agree.
static_assert(sizeof(wchar_t) == sizeof(char16_t) && sizeof(DWORD) == sizeof(std::uint32_t));

// The system calls these without a context of their own.
std::atomic<ControlHandler> controlHandler{nullptr};
std::atomic<CrashFilter> crashFilter{nullptr};
// The filter that was in place before ours, kept from installation until setCrashFilter(nullptr)
// puts it back; null stands for the system's default.
LPTOP_LEVEL_EXCEPTION_FILTER previousCrashFilter = nullptr;

// The system calls this on a thread of its own, which is why the handler is atomic. It is loaded
// once, so that the pointer tested is the pointer called. FALSE passes the event on to the next
// handler, and in the end to the default one, which ends the process.
BOOL WINAPI onControlEvent(DWORD event) {
    const ControlHandler handler = controlHandler.load();
    return handler && handler(event) ? TRUE : FALSE;
}

// Runs on the thread that crashed. Without a stored filter the search for a handler simply goes
// on, as if nothing had been installed.
LONG WINAPI onCrash(EXCEPTION_POINTERS*) {
    const CrashFilter filter = crashFilter.load();
    return filter ? static_cast<LONG>(filter()) : EXCEPTION_CONTINUE_SEARCH;
}

// Wine's console never signals its input handle once its terminal hangs up,
// while every other call still succeeds: only a read in progress fails then.
// It never changes the window's size either (it reads it once), so there the
// wait for input is the read itself.
bool consoleTellsHangUpOnlyToAReader() {
    // ntdll.dll is loaded in every process, and GetModuleHandleW adds no reference, so there is
    // nothing to free. Only Wine's copy exports wine_get_version.
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// These names reach the console even when the standard streams are redirected. Both access rights
// are needed: readCells reads from an output handle and writeInput writes to an input handle.
// Failure becomes null, the same "no handle" value that standardHandle gives.
HANDLE openConsoleFile(const wchar_t* name) {
    HANDLE handle =
        CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

// The system's coordinates are 16 bits wide, so a place must fit into a SHORT; the casts would cut
// a larger one without notice.
COORD coordOf(ConsolePlace place) {
    return COORD{static_cast<SHORT>(place.column), static_cast<SHORT>(place.row)};
}

// deadKey stays false here; ConsoleKeys asks the layout and fills it in later.
ConsoleKeyEvent keyEventOf(const KEY_EVENT_RECORD& record) {
    ConsoleKeyEvent event;
    event.keyDown = record.bKeyDown != 0;
    event.repeatCount = record.wRepeatCount;
    event.virtualKey = record.wVirtualKeyCode;
    event.character = static_cast<char16_t>(record.uChar.UnicodeChar);
    event.controlKeyState = record.dwControlKeyState;
    return event;
}

}  // namespace

ConsoleHandle Win32ConsoleApi::standardHandle(StandardStream stream) {
    const DWORD which = stream == StandardStream::input    ? STD_INPUT_HANDLE
                        : stream == StandardStream::output ? STD_OUTPUT_HANDLE
                                                           : STD_ERROR_HANDLE;
    // The result can be null as well, when the process has no such stream, so callers have a
    // single value to test for.
    HANDLE handle = GetStdHandle(which);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

FileKind Win32ConsoleApi::fileKind(ConsoleHandle file) {
    switch (GetFileType(file)) {
        case FILE_TYPE_DISK: return FileKind::disk;
        case FILE_TYPE_CHAR: return FileKind::character;
        case FILE_TYPE_PIPE: return FileKind::pipe;
        default: return FileKind::unknown;
    }
}

std::u16string Win32ConsoleApi::pipeName(ConsoleHandle pipe) {
    // FILE_NAME_INFO: the name's length in bytes, then the name, unterminated.
    constexpr std::size_t nameRoom = 512;
    // The buffer is used as a FILE_NAME_INFO, so it needs that type's alignment and not just that
    // of char.
    alignas(FILE_NAME_INFO) std::array<char, sizeof(FILE_NAME_INFO) + nameRoom * sizeof(WCHAR)>
        buffer{};
    auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
    if (!GetFileInformationByHandleEx(pipe, FileNameInfo, info,
                                      static_cast<DWORD>(buffer.size()))) {
        // isTerminalEmulatorPipe turns an empty name down, so a failed query counts as an ordinary
        // pipe.
        return {};
    }
    // FileNameLength counts bytes: 60 means 30 characters. The name has no terminator, so this
    // length is the only thing that ends it, and the limit keeps it inside the buffer.
    const std::size_t length =
        std::min<std::size_t>(info->FileNameLength / sizeof(WCHAR), nameRoom);
    const auto* name = reinterpret_cast<const char16_t*>(info->FileName);
    return std::u16string(name, length);
}

bool Win32ConsoleApi::readFile(ConsoleHandle file, void* bytes, std::uint32_t size,
                               std::uint32_t& got) {
    // DWORD is an unsigned long, a different type from std::uint32_t although of equal size, so
    // the call needs a variable of its own. The same holds for the other counts below.
    DWORD read = 0;
    const bool done = ReadFile(file, bytes, size, &read, nullptr);
    got = read;
    return done;
}

bool Win32ConsoleApi::writeFile(ConsoleHandle file, const void* bytes, std::uint32_t size,
                                std::uint32_t& written) {
    DWORD count = 0;
    const bool done = WriteFile(file, bytes, size, &count, nullptr);
    // Set on failure too, so the caller never sees a stale count.
    written = count;
    return done;
}

bool Win32ConsoleApi::bytesInPipe(ConsoleHandle pipe, std::uint32_t& available) {
    DWORD count = 0;
    // Without a buffer the peek only counts: the bytes stay in the pipe, and the call does not
    // wait for more. It fails once the writer has gone and the pipe is empty.
    const bool done = PeekNamedPipe(pipe, nullptr, 0, nullptr, &count, nullptr);
    available = count;
    return done;
}

ConsoleHandle Win32ConsoleApi::openConsoleInput() {
    return openConsoleFile(L"CONIN$");
}

ConsoleHandle Win32ConsoleApi::openConsoleOutput() {
    return openConsoleFile(L"CONOUT$");
}

void Win32ConsoleApi::close(ConsoleHandle handle) {
    CloseHandle(handle);
}

bool Win32ConsoleApi::getMode(ConsoleHandle console, std::uint32_t& mode) {
    DWORD value = 0;
    const bool done = GetConsoleMode(console, &value);
    mode = value;
    return done;
}

bool Win32ConsoleApi::setMode(ConsoleHandle console, std::uint32_t mode) {
    return SetConsoleMode(console, mode);
}

bool Win32ConsoleApi::getCursor(ConsoleHandle output, ConsoleCursor& cursor) {
    CONSOLE_CURSOR_INFO info{};
    if (!GetConsoleCursorInfo(output, &info)) return false;
    cursor = ConsoleCursor{info.dwSize, info.bVisible != 0};
    return true;
}

bool Win32ConsoleApi::setCursor(ConsoleHandle output, const ConsoleCursor& cursor) {
    // The size is the percentage of the cell that the cursor fills; the system refuses values
    // outside 1 to 100.
    const CONSOLE_CURSOR_INFO info{cursor.size, cursor.visible ? TRUE : FALSE};
    return SetConsoleCursorInfo(output, &info);
}

// The place counts from the top left of the buffer, not of the window, and the call fails if it
// lies outside the buffer.
bool Win32ConsoleApi::setCursorPlace(ConsoleHandle output, ConsolePlace place) {
    return SetConsoleCursorPosition(output, coordOf(place));
}

bool Win32ConsoleApi::bufferInfo(ConsoleHandle output, ConsoleBufferInfo& info) {
    CONSOLE_SCREEN_BUFFER_INFO got{};
    if (!GetConsoleScreenBufferInfo(output, &got)) return false;
    info.cursor = ConsolePlace{got.dwCursorPosition.X, got.dwCursorPosition.Y};
    info.attributes = got.wAttributes;
    // The edges are inclusive and in buffer coordinates: left 0 and right 79 make a window of 80
    // columns.
    info.windowLeft = got.srWindow.Left;
    info.windowTop = got.srWindow.Top;
    info.windowRight = got.srWindow.Right;
    info.windowBottom = got.srWindow.Bottom;
    return true;
}

// Both `size` and `written` count UTF-16 units, not bytes, so a surrogate pair counts as two.
bool Win32ConsoleApi::write(ConsoleHandle output, const char16_t* text, std::uint32_t size,
                            std::uint32_t& written) {
    DWORD count = 0;
    const bool done =
        WriteConsoleW(output, reinterpret_cast<const wchar_t*>(text), size, &count, nullptr);
    written = count;
    return done;
}

// Reads `count` cells of a single row, starting at `place`. `cells` must have room for all of
// them, and it is left untouched on failure.
bool Win32ConsoleApi::readCells(ConsoleHandle output, ConsoleCell* cells, int count,
                                ConsolePlace place) {
    std::vector<CHAR_INFO> infos(static_cast<std::size_t>(count));
    const COORD start = coordOf(place);
    // The right edge is inclusive, hence the - 1: 5 cells from column 10 cover columns 10 to 14.
    // `count` must be at least 1 and fit into a SHORT.
    SMALL_RECT area{start.X, start.Y, static_cast<SHORT>(start.X + count - 1), start.Y};
    if (!ReadConsoleOutputW(output, infos.data(), COORD{static_cast<SHORT>(count), 1}, COORD{0, 0},
                            &area)) {
        return false;
    }
    for (std::size_t i = 0; i < infos.size(); ++i) {
        cells[i] =
            ConsoleCell{static_cast<char16_t>(infos[i].Char.UnicodeChar), infos[i].Attributes};
    }
    return true;
}

bool Win32ConsoleApi::writeCells(ConsoleHandle output, const ConsoleCell* cells, int count,
                                 ConsolePlace place) {
    // The system takes its own cell type, so the cells are copied over first. Each holds one
    // UTF-16 unit with its attributes, and the cursor does not move.
    std::vector<CHAR_INFO> infos(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < infos.size(); ++i) {
        infos[i].Char.UnicodeChar = static_cast<WCHAR>(cells[i].character);
        infos[i].Attributes = cells[i].attributes;
    }
    const COORD start = coordOf(place);
    SMALL_RECT area{start.X, start.Y, static_cast<SHORT>(start.X + count - 1), start.Y};
    return WriteConsoleOutputW(output, infos.data(), COORD{static_cast<SHORT>(count), 1},
                               COORD{0, 0}, &area);
}

Win32ConsoleApi::Win32ConsoleApi() : waitByReading_(consoleTellsHangUpOnlyToAReader()) {}

bool Win32ConsoleApi::waitForInput(ConsoleHandle input, std::chrono::milliseconds timeout) {
    // The caller's next read then blocks until an event comes, and the timeout has no effect.
    if (waitByReading_) return true;
    // A failed wait also counts as input: ConsoleKeys relies on this to go on to the read, whose
    // failure ends the program.
    return WaitForSingleObject(input, static_cast<DWORD>(timeout.count())) != WAIT_TIMEOUT;
}

// Counts events of every kind, so a count above 0 does not mean that a key is waiting.
bool Win32ConsoleApi::inputCount(ConsoleHandle input, std::uint32_t& count) {
    DWORD waiting = 0;
    const bool done = GetNumberOfConsoleInputEvents(input, &waiting);
    count = waiting;
    return done;
}

bool Win32ConsoleApi::readInput(ConsoleHandle input, ConsoleInput* records, std::uint32_t size,
                                std::uint32_t& got) {
    std::array<INPUT_RECORD, 256> read{};
    DWORD count = 0;
    // One call gives at most 256 records, even if the caller has room for more; the rest stay
    // queued for the next call.
    const auto room = static_cast<DWORD>(std::min<std::size_t>(size, read.size()));
    // Blocks until there is at least one event, then takes what is there, up to `room`. On failure
    // `got` is not set.
    if (!ReadConsoleInputW(input, read.data(), room, &count)) return false;
    for (DWORD i = 0; i < count; ++i) {
        ConsoleInput& record = records[i];
        // Resets what the caller's array held. Events of other kinds, such as mouse or focus, keep
        // this blank record, so that `got` still matches the events taken from the console.
        record = ConsoleInput{};
        if (read[i].EventType == KEY_EVENT) {
            record.kind = ConsoleInput::Kind::key;
            record.key = keyEventOf(read[i].Event.KeyEvent);
        } else if (read[i].EventType == WINDOW_BUFFER_SIZE_EVENT) {
            record.kind = ConsoleInput::Kind::windowBufferSize;
        }
    }
    got = count;
    return true;
}

bool Win32ConsoleApi::writeInput(ConsoleHandle input, const ConsoleKeyEvent& key) {
    // Fields not set below, such as the scan code, stay 0. deadKey has no place in the system's
    // record and is not carried over.
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = key.keyDown ? TRUE : FALSE;
    record.Event.KeyEvent.wRepeatCount = key.repeatCount;
    record.Event.KeyEvent.wVirtualKeyCode = key.virtualKey;
    record.Event.KeyEvent.uChar.UnicodeChar = static_cast<WCHAR>(key.character);
    record.Event.KeyEvent.dwControlKeyState = key.controlKeyState;
    DWORD written = 0;
    return WriteConsoleInputW(input, &record, 1, &written);
}

void Win32ConsoleApi::addControlHandler(ControlHandler handler) {
    // Stored before the callback is registered, so that an event arriving at once already finds
    // its handler.
    controlHandler.store(handler);
    SetConsoleCtrlHandler(onControlEvent, TRUE);
}

void Win32ConsoleApi::setCrashFilter(CrashFilter filter) {
    // Stored first in both directions: a crash during installation finds the filter, and one
    // during removal finds null and goes on to the system.
    crashFilter.store(filter);
    if (filter) {
        // Installing and clearing have to alternate: a second installation in a row would save
        // onCrash itself as the previous filter.
        previousCrashFilter = SetUnhandledExceptionFilter(onCrash);
    } else {
        SetUnhandledExceptionFilter(previousCrashFilter);
    }
}

// The low part of the result is the key's unshifted character, 0 if it has none; the top bit marks
// a dead key, which ConsoleKeys tests.
std::uint32_t Win32ConsoleApi::characterOfVirtualKey(std::uint16_t virtualKey) {
    return MapVirtualKeyW(virtualKey, MAPVK_VK_TO_CHAR);
}

}  // namespace tasvenko
