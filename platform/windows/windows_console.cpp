#include "platform/windows/windows_console.hpp"

#include <array>
#include <chrono>

#include "platform/terminal/sequences.hpp"
#include "platform/windows/utf16.hpp"

namespace tasvenko {
namespace {

// The console the control handler, std::terminate and the crash filter restore.
std::atomic<WindowsConsole*> consoleToRestore{nullptr};

// How long a restore waits for a write in progress.
constexpr std::chrono::milliseconds restoreWait{1000};

constexpr std::uint32_t cursorSizeUnderline = 25;  // percent of the cell, from the bottom
constexpr std::uint32_t cursorSizeHalfBlock = 50;

ConsoleKeyEvent keyPress(std::uint16_t virtualKey, char16_t character) {
    ConsoleKeyEvent key;
    key.virtualKey = virtualKey;
    key.character = character;
    key.controlKeyState = control_key::leftCtrl;
    return key;
}

// Runs on a thread of the system's own.
bool onControlEvent(std::uint32_t event) {
    WindowsConsole* console = consoleToRestore.load();
    switch (event) {
        case control_event::ctrlC:
            if (console) console->postKey(keyPress('C', 3));
            return true;
        case control_event::ctrlBreak:
            if (console) console->postKey(keyPress(virtual_key::cancel, 0));
            return true;
        default:
            // Closed, logged off, shut down: the system ends the process next.
            if (console) console->restore();
            return false;
    }
}

// Whether the console acts on escape sequences rather than only accepting the
// mode: a sequence that changes nothing but the colours must leave the cursor
// where it was. The cells the sequence could have been written into, and the
// cursor, are put back afterwards.
bool sequencesTakeEffect(ConsoleApi& api, ConsoleHandle output) {
    constexpr std::u16string_view probe = u"\x1b[0m";
    ConsoleBufferInfo before;
    if (!api.bufferInfo(output, before)) return false;
    const ConsolePlace origin{before.windowLeft, before.windowTop};
    constexpr int width = static_cast<int>(probe.size());
    std::array<ConsoleCell, probe.size()> cells{};
    const bool saved = api.readCells(output, cells.data(), width, origin);
    api.setCursorPlace(output, origin);
    std::uint32_t written = 0;
    api.write(output, probe.data(), static_cast<std::uint32_t>(probe.size()), written);
    ConsoleBufferInfo after;
    const bool acted = api.bufferInfo(output, after) && after.cursor.column == origin.column &&
                       after.cursor.row == origin.row;
    if (saved) api.writeCells(output, cells.data(), width, origin);
    api.setCursorPlace(output, before.cursor);
    return acted;
}

}  // namespace

void restoreTakenOverConsole() noexcept {
    if (WindowsConsole* console = consoleToRestore.load()) console->restore();
}

std::unique_ptr<WindowsConsole> WindowsConsole::open(ConsoleApi& api) {
    ConsoleHandle input = api.openConsoleInput();
    ConsoleHandle output = api.openConsoleOutput();
    std::uint32_t mode = 0;
    if (!input || !output || !api.getMode(output, mode)) {
        if (input) api.close(input);
        if (output) api.close(output);
        return nullptr;
    }
    return std::make_unique<WindowsConsole>(api, input, output);
}

WindowsConsole::WindowsConsole(ConsoleApi& api, ConsoleHandle input, ConsoleHandle output)
    : api_(api), input_(input), output_(output) {}

WindowsConsole::~WindowsConsole() {
    restore();
    api_.close(input_);
    api_.close(output_);
}

bool WindowsConsole::takeOver() {
    if (!api_.getMode(input_, savedInputMode_) || !api_.getMode(output_, savedOutputMode_)) {
        return false;
    }
    api_.getCursor(output_, savedCursor_);
    takenOver_ = true;
    consoleToRestore.store(this);
    api_.addControlHandler(onControlEvent);
    // Key events only (with window-size events): no line input, no echo, and
    // no processed input, so Ctrl-C arrives as a key. The extended flags make
    // quick edit and insert part of the mode set, here both off.
    api_.setMode(input_, console_mode::windowInput | console_mode::extendedFlags);
    setOutputMode();
    setCursor(CursorShape::hidden);
    return true;
}

void WindowsConsole::setOutputMode() {
    // No wrap at the end of a line: the bottom-right cell never scrolls.
    // Processed output, for the bell.
    constexpr std::uint32_t virtualTerminal =
        console_mode::processedOutput | console_mode::virtualTerminalProcessing;
    actsOnSequences_ = api_.setMode(output_, virtualTerminal) && sequencesTakeEffect(api_, output_);
    if (!actsOnSequences_) {
        api_.setMode(output_, console_mode::processedOutput);
        return;
    }
    write(takeOverSequence);
}

void WindowsConsole::restore() noexcept {
    const bool locked = writing_.try_lock_for(restoreWait);
    if (takenOver_.exchange(false)) {
        if (actsOnSequences_) {
            // Without the lock the buffer may be in use: a fresh one.
            std::array<char16_t, restoreSequence.size()> text{};
            for (std::size_t i = 0; i < text.size(); ++i) text[i] = restoreSequence[i];
            std::uint32_t written = 0;
            api_.write(output_, text.data(), static_cast<std::uint32_t>(text.size()), written);
        }
        api_.setCursor(output_, savedCursor_);
        api_.setMode(output_, savedOutputMode_);
        api_.setMode(input_, savedInputMode_);
        WindowsConsole* self = this;
        consoleToRestore.compare_exchange_strong(self, nullptr);
    }
    if (locked) writing_.unlock();
}

void WindowsConsole::write(std::string_view bytes) {
    std::unique_lock<std::timed_mutex> lock(writing_);
    // After the control handler's restore nothing more is drawn.
    if (!takenOver_) return;
    wide_.clear();
    appendUtf16(bytes, wide_);
    if (!writeAll(wide_)) {
        lock.unlock();
        hangUp();
    }
}

bool WindowsConsole::writeAll(std::u16string_view text) {
    while (!text.empty()) {
        std::uint32_t written = 0;
        const auto size = static_cast<std::uint32_t>(text.size());
        if (!api_.write(output_, text.data(), size, written) || written == 0) return false;
        text.remove_prefix(written);
    }
    return true;
}

std::optional<ConsoleWindow> WindowsConsole::readWindow() const {
    ConsoleWindow window;
    ConsoleBufferInfo info;
    if (!api_.bufferInfo(output_, info)) return std::nullopt;
    window.left = info.windowLeft;
    window.top = info.windowTop;
    window.size =
        WindowSize{info.windowBottom - info.windowTop + 1, info.windowRight - info.windowLeft + 1};
    window.attributes = info.attributes;
    return window;
}

void WindowsConsole::writeCells(const ConsoleCell* cells, int count, ConsolePlace place) {
    std::lock_guard<std::timed_mutex> lock(writing_);
    if (takenOver_) api_.writeCells(output_, cells, count, place);
}

void WindowsConsole::placeCursor(ConsolePlace place) {
    std::lock_guard<std::timed_mutex> lock(writing_);
    if (takenOver_) api_.setCursorPlace(output_, place);
}

void WindowsConsole::setCursor(CursorShape shape) {
    std::lock_guard<std::timed_mutex> lock(writing_);
    if (!takenOver_) return;
    ConsoleCursor cursor = savedCursor_;
    cursor.visible = shape != CursorShape::hidden;
    if (shape == CursorShape::underline) cursor.size = cursorSizeUnderline;
    if (shape == CursorShape::halfBlock) cursor.size = cursorSizeHalfBlock;
    api_.setCursor(output_, cursor);
}

void WindowsConsole::postKey(const ConsoleKeyEvent& key) {
    api_.writeInput(input_, key);
}

void WindowsConsole::hangUp() {
    restore();
    throw ForcedEnd{hangUpStatus};
}

}  // namespace tasvenko
