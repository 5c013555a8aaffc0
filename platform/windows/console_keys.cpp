#include "platform/windows/console_keys.hpp"

#include <array>

#include "platform/windows/console_key_event.hpp"

namespace tasvenko {
namespace {

// The mapping's own numbers are the ones windows.h gives.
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

ConsoleKeyEvent plainEvent(const KEY_EVENT_RECORD& record) {
    ConsoleKeyEvent event;
    event.keyDown = record.bKeyDown != 0;
    event.repeatCount = record.wRepeatCount;
    event.virtualKey = record.wVirtualKeyCode;
    event.character = static_cast<char16_t>(record.uChar.UnicodeChar);
    event.controlKeyState = record.dwControlKeyState;
    return event;
}

}  // namespace

Key ConsoleKeys::readKey() {
    while (keys_.empty()) takeEvents();
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

bool ConsoleKeys::keyWaiting() {
    takeWaitingEvents();
    return !keys_.empty();
}

void ConsoleKeys::discardTypeAhead() {
    // Taken in first, so that a change of the window among them is still seen.
    takeWaitingEvents();
    keys_.clear();
}

void ConsoleKeys::takeWaitingEvents() {
    DWORD waiting = 0;
    while (GetNumberOfConsoleInputEvents(console_.input(), &waiting) && waiting > 0) takeEvents();
}

void ConsoleKeys::takeEvents() {
    std::array<INPUT_RECORD, 256> records{};
    DWORD got = 0;
    const DWORD size = static_cast<DWORD>(records.size());
    if (!ReadConsoleInputW(console_.input(), records.data(), size, &got)) console_.hangUp();
    bool windowChanged = false;
    for (DWORD i = 0; i < got; ++i) {
        const INPUT_RECORD& record = records[i];
        if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) windowChanged = true;
        if (record.EventType != KEY_EVENT) continue;
        const KeyPresses presses = keysOfEvent(plainEvent(record.Event.KeyEvent));
        keys_.insert(keys_.end(), static_cast<std::size_t>(presses.count), presses.key);
    }
    if (windowChanged) reportWindowChange(console_.window().size);
}

}  // namespace tasvenko
