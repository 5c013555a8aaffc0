#include "platform/windows/console_key_event.hpp"

#include <array>

#include "console/text/cp437.hpp"

namespace tasvenko {
namespace {

namespace vk = virtual_key;

constexpr Key noCharacter = Key::of(KeyCode::noCharacter);

struct Modifiers {
    bool shift;
    bool ctrl;
    bool alt;
};

Modifiers modifiersOf(std::uint32_t state) {
    return Modifiers{(state & control_key::shift) != 0,
                     (state & (control_key::leftCtrl | control_key::rightCtrl)) != 0,
                     (state & (control_key::leftAlt | control_key::rightAlt)) != 0};
}

// The keys without a character, alone and with Ctrl (noCharacter: that
// combination means nothing of its own).
struct NamedKey {
    std::uint16_t virtualKey;
    KeyCode plain;
    KeyCode withCtrl;
};

constexpr std::array<NamedKey, 10> namedKeys{{
    {vk::up, KeyCode::up, KeyCode::noCharacter},
    {vk::down, KeyCode::down, KeyCode::noCharacter},
    {vk::left, KeyCode::left, KeyCode::ctrlLeft},
    {vk::right, KeyCode::right, KeyCode::ctrlRight},
    {vk::home, KeyCode::home, KeyCode::ctrlHome},
    {vk::end, KeyCode::end, KeyCode::ctrlEnd},
    {vk::insert, KeyCode::insert, KeyCode::noCharacter},
    {vk::del, KeyCode::del, KeyCode::noCharacter},
    {vk::prior, KeyCode::pageUp, KeyCode::noCharacter},
    {vk::next, KeyCode::pageDown, KeyCode::ctrlPageDown},
}};

// Keys whose character a console may leave out (Wine reports Esc without it).
struct ControlCharacterKey {
    std::uint16_t virtualKey;
    std::uint8_t code;
};

constexpr std::array<ControlCharacterKey, 4> controlCharacterKeys{{
    {vk::back, 8},
    {vk::tab, 9},
    {vk::enter, 13},
    {vk::escape, 27},
}};

bool isModifierOrLock(std::uint16_t key) {
    return key == vk::shift || key == vk::control || key == vk::menu || key == vk::capital ||
           key == vk::leftWindows || key == vk::rightWindows || key == vk::numLock ||
           key == vk::scrollLock || (key >= vk::leftShift && key <= vk::rightMenu);
}

// A digit key of the numeric keypad, with Num Lock on or off.
bool isKeypadDigit(const ConsoleKeyEvent& event) {
    if (event.virtualKey >= vk::numpad0 && event.virtualKey <= vk::numpad9) return true;
    if (event.controlKeyState & control_key::enhancedKey) return false;
    switch (event.virtualKey) {
        case vk::insert:
        case vk::end:
        case vk::down:
        case vk::next:
        case vk::left:
        case vk::clear:
        case vk::right:
        case vk::home:
        case vk::up:
        case vk::prior: return true;
        default: return false;
    }
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

Key keyOfCharacter(char16_t character) {
    // Control characters come from Ctrl and the editing keys and keep their
    // meaning; Ctrl-Backspace types 127.
    if (character < 32 || character == 127)
        return Key::character(static_cast<std::uint8_t>(character));
    // A character outside the Basic Multilingual Plane has no code page 437
    // code; its first half stands for it.
    if (isHighSurrogate(character)) return noCharacter;
    const std::optional<std::uint8_t> code = unicodeToCp437(character);
    // A symbol whose code is a control code is not typed as that control.
    if (!code || *code < 32) return noCharacter;
    return Key::character(*code);
}

Key keyOfVirtualKey(const ConsoleKeyEvent& event, Modifiers modifiers) {
    if (modifiers.alt || modifiers.shift) return noCharacter;
    for (const NamedKey& named : namedKeys) {
        if (named.virtualKey == event.virtualKey) {
            return Key::of(modifiers.ctrl ? named.withCtrl : named.plain);
        }
    }
    if (event.virtualKey >= vk::f1 && event.virtualKey <= vk::f12) {
        if (modifiers.ctrl) return noCharacter;
        return Key::of(
            static_cast<KeyCode>(static_cast<int>(KeyCode::f1) + event.virtualKey - vk::f1));
    }
    for (const ControlCharacterKey& control : controlCharacterKeys) {
        if (control.virtualKey == event.virtualKey && !modifiers.ctrl) {
            return Key::character(control.code);
        }
    }
    return noCharacter;
}

Key keyOf(const ConsoleKeyEvent& event, Modifiers modifiers) {
    if (event.virtualKey == vk::cancel) return Key::of(KeyCode::breakKey);
    if (event.virtualKey == vk::tab && modifiers.shift) {
        return modifiers.ctrl || modifiers.alt ? noCharacter : Key::of(KeyCode::shiftTab);
    }
    if (event.character == 0) return keyOfVirtualKey(event, modifiers);
    // Ctrl and Alt together with a printable character are AltGr.
    const bool altGr = modifiers.ctrl && event.character >= 32;
    if (modifiers.alt && !altGr) return noCharacter;
    return keyOfCharacter(event.character);
}

}  // namespace

KeyPresses keysOfEvent(const ConsoleKeyEvent& event) {
    if (!event.keyDown) {
        // Releasing Alt after digits on the keypad delivers the character they composed.
        if (event.virtualKey == vk::menu && event.character != 0) {
            return KeyPresses{keyOfCharacter(event.character), 1};
        }
        return KeyPresses{};
    }
    if (isModifierOrLock(event.virtualKey) || isLowSurrogate(event.character)) return KeyPresses{};
    if (event.deadKey && event.character == 0) return KeyPresses{};
    const Modifiers modifiers = modifiersOf(event.controlKeyState);
    const bool composing =
        modifiers.alt && !modifiers.ctrl && event.character == 0 && isKeypadDigit(event);
    if (composing) return KeyPresses{};
    // Some programs that write key events leave the repeat count at 0: still a press.
    const int count = event.repeatCount == 0 ? 1 : event.repeatCount;
    return KeyPresses{keyOf(event, modifiers), count};
}

}  // namespace tasvenko
