#pragma once
// A key as line entry sees it: a character (code 1 to 255, Enter is 13,
// Backspace 8, Esc 27, Tab 9) or a key without a character.

#include <cstdint>

namespace tasvenko {

enum class KeyCode : std::uint8_t {
    character,  // `ch` holds the code
    up,
    down,
    left,
    right,
    home,
    end,
    insert,
    del,
    pageUp,
    pageDown,
    ctrlLeft,
    ctrlRight,
    ctrlHome,
    ctrlEnd,
    ctrlPageDown,
    shiftTab,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    breakKey,     // the keyboard's Break key (Ctrl-C arrives as character 3)
    noCharacter,  // any other key without a character: Alt combinations, unknown sequences
    endOfInput,   // redirected standard input has ended
};

struct Key {
    KeyCode code = KeyCode::noCharacter;
    std::uint8_t ch = 0;

    static constexpr Key character(std::uint8_t c) { return Key{KeyCode::character, c}; }
    static constexpr Key of(KeyCode code) { return Key{code, 0}; }
    bool isCharacter(std::uint8_t c) const { return code == KeyCode::character && ch == c; }
    friend bool operator==(Key a, Key b) { return a.code == b.code && a.ch == b.ch; }
    friend bool operator!=(Key a, Key b) { return !(a == b); }
};

// The key a byte of redirected input stands for: every byte keeps the meaning
// its character has in line entry (127 is typed, 8 is Backspace, 27 is Esc at
// once); nothing is decoded.
constexpr Key keyOfByte(std::uint8_t byte) {
    return byte == 0 ? Key::of(KeyCode::noCharacter) : Key::character(byte);
}

}  // namespace tasvenko
