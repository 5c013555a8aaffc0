#pragma once
// The character sets a terminal may take, and the bytes that show a code page
// 437 code in each: its glyph where the set has it, otherwise an ASCII
// stand-in (cp437ToAscii).

#include <cstdint>
#include <string>

namespace tasvenko {

enum class CharacterSet : std::uint8_t {
    utf8,    // every glyph as itself
    latin1,  // ISO 8859-1: the glyphs of U+00A0 to U+00FF as one byte each
    ascii,   // anything else: only 32 to 126 as themselves
};

// Appends the one to three bytes that show `code` in `set`. Never a control
// byte, never a byte the set leaves undefined.
void appendGlyph(std::uint8_t code, CharacterSet set, std::string& out);

}  // namespace tasvenko
