#pragma once
// The key tables every platform's keyboard mapping shares: the keys a keyboard
// names (arrows, Home, F1, ...) with their key codes, names and Ctrl forms,
// and the rule by which a typed character becomes a key. The terminal's key
// decoder, the Windows console's and the page's key mappings use these, so a
// key means the same wherever it is typed.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/keys/key.hpp"

namespace tasvenko {

inline constexpr int keyCodeCount = static_cast<int>(KeyCode::endOfInput) + 1;

// The name of a key code as the key table of the documentation writes it:
// "Up", "PgDn", "Ctrl-Left", "F5", "Break", "no character", ...
std::string_view keyCodeName(KeyCode code);

// One key of the keyboard that has no character, and what Ctrl with it gives:
// Ctrl-Left for Left and so on, Break for Break, a key without a character
// for the keys whose Ctrl form line entry has no code for.
struct NamedKey {
    KeyCode code;
    KeyCode withCtrl;
};

// The named key `code` is, if it is one of them (Ctrl-Left, a key without a
// character and the end of input are not).
std::optional<NamedKey> namedKey(KeyCode code);
// The named key of that name ("Home", "F5"), if there is one.
std::optional<NamedKey> namedKey(std::string_view name);

// F1 to F12 by number.
constexpr KeyCode functionKey(int number) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::f1) + number - 1);
}

// A typed character as a key: its code page 437 code. A character without a
// code, or one whose code is a control code (1 to 31, so that a typed symbol
// never acts as an editing command), is a key without a character.
Key characterKey(char32_t character);

}  // namespace tasvenko
