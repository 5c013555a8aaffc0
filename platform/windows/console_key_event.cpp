#include "platform/windows/console_key_event.hpp"

#include <array>
#include <optional>

#include "core/keys/key_table.hpp"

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

// The virtual keys of the keys without a character; F1 to F12 follow each
// other from vk::f1 on.
struct VirtualNamedKey {
    std::uint16_t virtualKey;
    KeyCode code;
};

constexpr std::array<VirtualNamedKey, 10> virtualNamedKeys{{
    {vk::up, KeyCode::up},
    {vk::down, KeyCode::down},
    {vk::left, KeyCode::left},
    {vk::right, KeyCode::right},
    {vk::home, KeyCode::home},
    {vk::end, KeyCode::end},
    {vk::insert, KeyCode::insert},
    {vk::del, KeyCode::del},
    {vk::prior, KeyCode::pageUp},
    {vk::next, KeyCode::pageDown},
}};

std::optional<NamedKey> namedKeyOf(std::uint16_t virtualKey) {
    if (virtualKey >= vk::f1 && virtualKey <= vk::f12) {
        return namedKey(functionKey(virtualKey - vk::f1 + 1));
    }
    for (const VirtualNamedKey& named : virtualNamedKeys) {
        if (named.virtualKey == virtualKey) return namedKey(named.code);
    }
    return std::nullopt;
}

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
    return characterKey(character);
}

Key keyOfVirtualKey(const ConsoleKeyEvent& event, Modifiers modifiers) {
    if (modifiers.alt || modifiers.shift) return noCharacter;
    if (const std::optional<NamedKey> named = namedKeyOf(event.virtualKey)) {
        return Key::of(modifiers.ctrl ? named->withCtrl : named->code);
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
