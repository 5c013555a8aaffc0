#pragma once
// The keys a key event of the Windows console stands for. Pure, and free of
// windows.h, so that the whole mapping is tested as a table on every host.
//
// - A printable key gives its character (the layout's own, AltGr included),
//   as its code page 437 code; a character without a code is a key without a
//   character.
// - Ctrl with a letter, Enter, Backspace, Tab and Esc give their control
//   characters (Ctrl-C is 3, Ctrl-Enter 10, Ctrl-Backspace 127), exactly as the
//   console reports them.
// - The keys without a character come from the virtual key: arrows, Home, End,
//   Ins, Del, PgUp, PgDn, F1 to F12, Ctrl with Left, Right, Home, End and PgDn,
//   Shift-Tab, and Ctrl-Break as the Break key. Any other combination of them
//   with Shift, Ctrl or Alt is a key without a character.
// - Alt with a key is an Alt combination: a key without a character. Digits
//   typed on the numeric keypad while Alt is held compose a character, which
//   arrives when Alt is released.
// - Releases and presses of Shift, Ctrl, Alt, the Windows keys and the lock
//   keys are no keys.
// - A dead key (the accents of many layouts) is no key and no beep: the
//   console delivers the character it composes with the next key (ê after ^
//   and e, the accent itself after a space, both accents after a second
//   press) as the events of that key.

#include <cstdint>

#include "core/keys/key.hpp"

namespace tasvenko {

// A KEY_EVENT_RECORD as plain values.
struct ConsoleKeyEvent {
    bool keyDown = true;
    std::uint16_t repeatCount = 1;
    std::uint16_t virtualKey = 0;
    char16_t character = 0;  // one UTF-16 unit; 0 when the key has none
    std::uint32_t controlKeyState = 0;
    // The layout has a dead key here (MapVirtualKeyW's top bit); only asked of
    // presses without a character.
    bool deadKey = false;
};

// The Windows virtual-key codes and control-key flags the mapping looks at.
// The Windows build checks each against windows.h.
namespace virtual_key {
inline constexpr std::uint16_t cancel = 0x03;  // Ctrl-Break
inline constexpr std::uint16_t back = 0x08;
inline constexpr std::uint16_t tab = 0x09;
inline constexpr std::uint16_t clear = 0x0C;  // keypad 5 without Num Lock
inline constexpr std::uint16_t enter = 0x0D;
inline constexpr std::uint16_t shift = 0x10;
inline constexpr std::uint16_t control = 0x11;
inline constexpr std::uint16_t menu = 0x12;  // Alt
inline constexpr std::uint16_t capital = 0x14;
inline constexpr std::uint16_t escape = 0x1B;
inline constexpr std::uint16_t prior = 0x21;  // PgUp
inline constexpr std::uint16_t next = 0x22;   // PgDn
inline constexpr std::uint16_t end = 0x23;
inline constexpr std::uint16_t home = 0x24;
inline constexpr std::uint16_t left = 0x25;
inline constexpr std::uint16_t up = 0x26;
inline constexpr std::uint16_t right = 0x27;
inline constexpr std::uint16_t down = 0x28;
inline constexpr std::uint16_t insert = 0x2D;
inline constexpr std::uint16_t del = 0x2E;
inline constexpr std::uint16_t leftWindows = 0x5B;
inline constexpr std::uint16_t rightWindows = 0x5C;
inline constexpr std::uint16_t numpad0 = 0x60;
inline constexpr std::uint16_t numpad9 = 0x69;
inline constexpr std::uint16_t f1 = 0x70;
inline constexpr std::uint16_t f12 = 0x7B;
inline constexpr std::uint16_t numLock = 0x90;
inline constexpr std::uint16_t scrollLock = 0x91;
inline constexpr std::uint16_t leftShift = 0xA0;
inline constexpr std::uint16_t rightMenu = 0xA5;
}  // namespace virtual_key

namespace control_key {
inline constexpr std::uint32_t rightAlt = 0x0001;
inline constexpr std::uint32_t leftAlt = 0x0002;
inline constexpr std::uint32_t rightCtrl = 0x0004;
inline constexpr std::uint32_t leftCtrl = 0x0008;
inline constexpr std::uint32_t shift = 0x0010;
inline constexpr std::uint32_t enhancedKey = 0x0100;  // the grey keys, not the keypad's
}  // namespace control_key

struct KeyPresses {
    Key key;
    int count = 0;  // 0: the event is no key
};

// The key of the event and how often it was pressed (its repeat count).
KeyPresses keysOfEvent(const ConsoleKeyEvent& event);

}  // namespace tasvenko
