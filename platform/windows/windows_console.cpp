#include "platform/windows/windows_console.hpp"

#include <array>
#include <chrono>

#include "platform/terminal/sequences.hpp"

namespace tasvenko {
namespace {

// The console the control handler and std::terminate restore.
std::atomic<WindowsConsole*> consoleToRestore{nullptr};

// How long a restore waits for a write in progress.
constexpr std::chrono::milliseconds restoreWait{1000};

constexpr DWORD cursorSizeUnderline = 25;  // percent of the cell, from the bottom
constexpr DWORD cursorSizeHalfBlock = 50;

BOOL WINAPI onControlEvent(DWORD event) {
    WindowsConsole* console = consoleToRestore.load();
    switch (event) {
        case CTRL_C_EVENT:
            if (console) console->postKey('C', 3, LEFT_CTRL_PRESSED);
            return TRUE;
        case CTRL_BREAK_EVENT:
            if (console) console->postKey(VK_CANCEL, 0, LEFT_CTRL_PRESSED);
            return TRUE;
        default:
            // Closed, logged off, shut down: the system ends the process next.
            if (console) console->restore();
            return FALSE;
    }
}

// Whether the console acts on escape sequences rather than only accepting the
// mode: a sequence that changes nothing but the colours must leave the cursor
// where it was. The cells the sequence could have been written into, and the
// cursor, are put back afterwards.
bool sequencesTakeEffect(HANDLE output) {
    constexpr std::string_view probe = "\x1b[0m";
    CONSOLE_SCREEN_BUFFER_INFO before{};
    if (!GetConsoleScreenBufferInfo(output, &before)) return false;
    const COORD origin{before.srWindow.Left, before.srWindow.Top};
    constexpr auto width = static_cast<SHORT>(probe.size());
    std::array<CHAR_INFO, probe.size()> cells{};
    SMALL_RECT area{origin.X, origin.Y, static_cast<SHORT>(origin.X + width - 1), origin.Y};
    ReadConsoleOutputW(output, cells.data(), COORD{width, 1}, COORD{0, 0}, &area);
    SetConsoleCursorPosition(output, origin);
    DWORD written = 0;
    WriteConsoleA(output, probe.data(), static_cast<DWORD>(probe.size()), &written, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO after{};
    const bool acted = GetConsoleScreenBufferInfo(output, &after) &&
                       after.dwCursorPosition.X == origin.X && after.dwCursorPosition.Y == origin.Y;
    WriteConsoleOutputW(output, cells.data(), COORD{width, 1}, COORD{0, 0}, &area);
    SetConsoleCursorPosition(output, before.dwCursorPosition);
    return acted;
}

HANDLE openConsoleFile(const wchar_t* name) {
    HANDLE handle =
        CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

}  // namespace

void restoreTakenOverConsole() noexcept {
    if (WindowsConsole* console = consoleToRestore.load()) console->restore();
}

std::unique_ptr<WindowsConsole> WindowsConsole::open() {
    HANDLE input = openConsoleFile(L"CONIN$");
    HANDLE output = openConsoleFile(L"CONOUT$");
    DWORD mode = 0;
    if (!input || !output || !GetConsoleMode(output, &mode)) {
        if (input) CloseHandle(input);
        if (output) CloseHandle(output);
        return nullptr;
    }
    return std::make_unique<WindowsConsole>(input, output);
}

WindowsConsole::WindowsConsole(HANDLE input, HANDLE output) : input_(input), output_(output) {}

WindowsConsole::~WindowsConsole() {
    restore();
    CloseHandle(input_);
    CloseHandle(output_);
}

bool WindowsConsole::takeOver() {
    if (!GetConsoleMode(input_, &savedInputMode_) || !GetConsoleMode(output_, &savedOutputMode_)) {
        return false;
    }
    savedOutputCodePage_ = GetConsoleOutputCP();
    GetConsoleCursorInfo(output_, &savedCursor_);
    takenOver_ = true;
    consoleToRestore.store(this);
    SetConsoleCtrlHandler(onControlEvent, TRUE);
    // Key events only (with window-size events): no line input, no echo, and
    // no processed input, so Ctrl-C arrives as a key. Quick edit (selecting
    // with the mouse) and the insert flag stay as the user set them.
    const DWORD kept = savedInputMode_ & (ENABLE_QUICK_EDIT_MODE | ENABLE_INSERT_MODE);
    SetConsoleMode(input_, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS | kept);
    setOutputMode();
    setCursor(CursorShape::hidden);
    return true;
}

void WindowsConsole::setOutputMode() {
    // No wrap at the end of a line: the bottom-right cell never scrolls.
    // Processed output, for the bell.
    constexpr DWORD virtualTerminal = ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
    actsOnSequences_ = SetConsoleMode(output_, virtualTerminal) && sequencesTakeEffect(output_);
    if (!actsOnSequences_) {
        SetConsoleMode(output_, ENABLE_PROCESSED_OUTPUT);
        return;
    }
    SetConsoleOutputCP(CP_UTF8);
    write(takeOverSequence);
}

void WindowsConsole::restore() noexcept {
    const bool locked = writing_.try_lock_for(restoreWait);
    if (takenOver_.exchange(false)) {
        if (actsOnSequences_) {
            DWORD written = 0;
            WriteConsoleA(output_, restoreSequence.data(),
                          static_cast<DWORD>(restoreSequence.size()), &written, nullptr);
        }
        SetConsoleCursorInfo(output_, &savedCursor_);
        SetConsoleOutputCP(savedOutputCodePage_);
        SetConsoleMode(output_, savedOutputMode_);
        SetConsoleMode(input_, savedInputMode_);
        WindowsConsole* self = this;
        consoleToRestore.compare_exchange_strong(self, nullptr);
    }
    if (locked) writing_.unlock();
}

void WindowsConsole::write(std::string_view bytes) {
    std::unique_lock<std::timed_mutex> lock(writing_);
    // After the control handler's restore nothing more is drawn.
    if (!takenOver_) return;
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD size = static_cast<DWORD>(bytes.size());
        if (!WriteConsoleA(output_, bytes.data(), size, &written, nullptr) || written == 0) {
            lock.unlock();
            hangUp();
        }
        bytes.remove_prefix(written);
    }
}

ConsoleWindow WindowsConsole::window() const {
    ConsoleWindow window;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    // A console that does not tell is taken to be the screen's size.
    if (!GetConsoleScreenBufferInfo(output_, &info)) return window;
    window.left = info.srWindow.Left;
    window.top = info.srWindow.Top;
    window.size = WindowSize{info.srWindow.Bottom - info.srWindow.Top + 1,
                             info.srWindow.Right - info.srWindow.Left + 1};
    window.attributes = info.wAttributes;
    return window;
}

void WindowsConsole::setCursor(CursorShape shape) {
    CONSOLE_CURSOR_INFO cursor = savedCursor_;
    cursor.bVisible = shape != CursorShape::hidden;
    if (shape == CursorShape::underline) cursor.dwSize = cursorSizeUnderline;
    if (shape == CursorShape::halfBlock) cursor.dwSize = cursorSizeHalfBlock;
    SetConsoleCursorInfo(output_, &cursor);
}

void WindowsConsole::postKey(WORD virtualKey, WCHAR character, DWORD controlKeyState) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = TRUE;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
    record.Event.KeyEvent.uChar.UnicodeChar = character;
    record.Event.KeyEvent.dwControlKeyState = controlKeyState;
    DWORD written = 0;
    WriteConsoleInputW(input_, &record, 1, &written);
}

void WindowsConsole::hangUp() {
    restore();
    throw ForcedEnd{hangUpStatus};
}

}  // namespace tasvenko
