#include "core/text/character_set.hpp"

#include "core/text/cp437.hpp"
#include "core/text/utf8.hpp"

namespace tasvenko {
namespace {

// Latin-1's printable upper half; 128 to 159 are its C1 controls.
constexpr char32_t firstUpperLatin1 = U'\u00A0';
constexpr char32_t lastLatin1 = U'\u00FF';

}  // namespace

void appendGlyph(std::uint8_t code, CharacterSet set, std::string& out) {
    const char32_t glyph = cp437ToUnicode(code);
    switch (set) {
        case CharacterSet::utf8: appendUtf8(glyph, out); return;
        case CharacterSet::latin1:
            if (glyph >= firstUpperLatin1 && glyph <= lastLatin1) {
                // Latin-1 numbers its characters as Unicode does, so U+00E9 goes out as the single
                // byte 0xE9.
                out += static_cast<char>(glyph);
                return;
            }
            break;
        case CharacterSet::ascii: break;
    }
    out += cp437ToAscii(code);
}

}  // namespace tasvenko
