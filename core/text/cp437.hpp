#pragma once
// Code page 437: the glyph of every code as Unicode, and a plain ASCII stand-in
// for terminals whose character set lacks the glyph. Codes 0 to 31 and 127 are the
// symbols the PC shows for them (a typed Ctrl-A shows as a smiling face), never
// control bytes.

#include <cstdint>
#include <optional>

namespace tasvenko {

char32_t cp437ToUnicode(std::uint8_t code);
// A printable ASCII character (32 to 126) that stands for the glyph: the code
// itself from 32 to 126, and never a character number reading would take for
// any other code, so that an entry reads as the number it shows.
char cp437ToAscii(std::uint8_t code);
// The code whose glyph is this character, if there is one. Both U+0020 and
// U+00A0 have codes (32 and 255); code 0's blank glyph is not produced.
std::optional<std::uint8_t> unicodeToCp437(char32_t character);

}  // namespace tasvenko
