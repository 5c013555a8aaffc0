#include "core/text/character_set.hpp"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "core/number/parse_number.hpp"
#include "core/text/cp437.hpp"
#include "core/text/utf8.hpp"

namespace tasvenko {
namespace {

constexpr CharacterSet allSets[] = {CharacterSet::utf8, CharacterSet::latin1, CharacterSet::ascii};

std::string nameOf(CharacterSet set) {
    switch (set) {
        case CharacterSet::utf8: return "utf8";
        case CharacterSet::latin1: return "latin1";
        case CharacterSet::ascii: return "ascii";
    }
    return "?";
}

std::string hex(const std::string& bytes) {
    std::ostringstream text;
    for (unsigned char byte : bytes) text << std::hex << std::setw(2) << std::setfill('0') << +byte;
    return text.str();
}

// The one character a terminal in `set` reads from the bytes, or U+FFFF when
// they are not exactly one character it can show.
char32_t characterShown(const std::string& bytes, CharacterSet set) {
    constexpr char32_t none = U'\uFFFF';
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (set == CharacterSet::utf8) {
        const Utf8Decoding decoded = decodeUtf8(data, bytes.size());
        const bool one = decoded.status == Utf8Status::complete && decoded.length == bytes.size();
        return one ? decoded.character : none;
    }
    if (bytes.size() != 1) return none;
    const std::uint8_t byte = data[0];
    const bool printable =
        (byte >= 32 && byte < 127) || (set == CharacterSet::latin1 && byte >= 0xA0);
    return printable ? byte : none;
}

bool setHas(CharacterSet set, char32_t glyph) {
    switch (set) {
        case CharacterSet::utf8: return true;
        case CharacterSet::latin1:
            return (glyph >= 32 && glyph < 127) || (glyph >= 0xA0 && glyph <= 0xFF);
        case CharacterSet::ascii: return glyph >= 32 && glyph < 127;
    }
    return false;
}

// Texts around one character that number reading sees: digits, a point and
// blanks between digits, a sign in front, an exponent letter, a radix letter
// after "&", a hexadecimal digit, a type suffix that refuses the number.
constexpr const char* contexts[][2] = {
    {"1", "5"}, {"", "1"}, {"&", "17"}, {"&H1", ""}, {"1e5", ""},
};

std::string readNumber(const std::string& text) {
    const NumberScan scan = scanNumber(text);
    std::ostringstream result;
    result << std::setprecision(17) << scan.value << " status " << static_cast<int>(scan.status);
    return result.str();
}

// Every code in every set: its glyph where the set has it, else a stand-in
// that an entry can hold without changing the number it reads as.
TEST(CharacterSet, EveryCodeIsItsGlyphOrAStandInThatReadsAsTheCodeDoes) {
    for (CharacterSet set : allSets) {
        for (int n = 0; n < 256; ++n) {
            const auto code = static_cast<std::uint8_t>(n);
            std::string bytes;
            appendGlyph(code, set, bytes);
            SCOPED_TRACE(nameOf(set) + " code " + std::to_string(n) + " bytes " + hex(bytes));
            const char32_t glyph = cp437ToUnicode(code);
            const char32_t shown = characterShown(bytes, set);
            ASSERT_NE(shown, U'\uFFFF') << "not one character the terminal can show";
            if (setHas(set, glyph)) {
                EXPECT_EQ(shown, glyph);
                continue;
            }
            ASSERT_LT(shown, 127u) << "a stand-in is plain ASCII";
            const char standIn = static_cast<char>(shown);
            // A blank glyph stays blank; number reading takes Tab, line feed and
            // carriage return as blanks, but the editor never puts them in a line.
            if (glyph == U' ' || glyph == U'\u00A0' || n == '\t' || n == '\n' || n == '\r') {
                continue;
            }
            for (const auto& context : contexts) {
                const std::string before = context[0];
                const std::string after = context[1];
                EXPECT_EQ(readNumber(before + standIn + after),
                          readNumber(before + static_cast<char>(code) + after))
                    << "stand-in '" << standIn << "' in " << before << "_" << after;
            }
        }
    }
}

TEST(CharacterSet, TheBytesOfSomeCodes) {
    struct Row {
        int code;
        const char* utf8;
        const char* latin1;
        const char* ascii;
    };
    const Row rows[] = {
        {'A', "A", "A", "A"},         {171, "\u00bd", "\xbd", "?"},  // one half
        {172, "\u00bc", "\xbc", "?"},                                // one quarter
        {253, "\u00b2", "\xb2", "^"},                                // squared
        {130, "\u00e9", "\xe9", "?"},  // e acute: "e" would be an exponent
        {129, "\u00fc", "\xfc", "u"}, {241, "\u00b1", "\xb1", "?"},  // plus-minus, never a sign
        {250, "\u00b7", "\xb7", "*"},                                // middle dot, never a point
        {20, "\u00b6", "\xb6", "P"},                                 // pilcrow
        {1, "\u263a", "*", "*"},      {201, "\u2554", "*", "*"},     // box corner, never a plus
        {205, "\u2550", "=", "="},    {196, "\u2500", "=", "="},     // box line, never a minus
        {234, "\u03a9", "?", "?"},                                   // omega: "O" is a radix letter
        {255, "\u00a0", "\xa0", " "}, {0, " ", " ", " "},           {127, "\u2302", "^", "^"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        const char* const expected[] = {row.utf8, row.latin1, row.ascii};
        for (CharacterSet set : allSets) {
            std::string bytes;
            appendGlyph(static_cast<std::uint8_t>(row.code), set, bytes);
            EXPECT_EQ(hex(bytes), hex(expected[static_cast<int>(set)])) << nameOf(set);
        }
    }
}

}  // namespace
}  // namespace tasvenko
