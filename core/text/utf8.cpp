/*
 * Converts single characters to and from UTF-8. The encoder picks the form by range and trusts its
 * caller to pass a valid code point; the decoder takes the length from the lead byte, gathers six
 * bits per continuation byte, and judges the value only once the sequence is whole.
 */
#include "core/text/utf8.hpp"

#include <cassert>

namespace tasvenko {

void appendUtf8(char32_t character, std::string& out) {
    auto continuation = [](char32_t bits) { return static_cast<char>(0x80 | (bits & 0x3F)); };
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        out += static_cast<char>(0xC0 | (character >> 6));
        out += continuation(character);
    } else if (character < 0x10000) {
        out += static_cast<char>(0xE0 | (character >> 12));
        out += continuation(character >> 6);
        out += continuation(character);
    } else {
        out += static_cast<char>(0xF0 | (character >> 18));
        out += continuation(character >> 12);
        out += continuation(character >> 6);
        out += continuation(character);
    }
}

bool isUtf8Continuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

Utf8Decoding decodeUtf8(const std::uint8_t* bytes, std::size_t size) {
    assert(size >= 1);
    const std::uint8_t lead = bytes[0];
    if (lead < 0x80) return {Utf8Status::complete, lead, 1};
    // A stray continuation byte or a lead above F7 takes one byte, so a reader can go on after it.
    if (lead < 0xC0 || lead > 0xF7) return {Utf8Status::malformed, 0, 1};
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The shift leaves the lead's payload bits: for E2 82 AC, length 3 gives mask 0F and 2, then
    // 82, then 20AC.
    char32_t character = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        // Tested before bytes[i] is read, which keeps the loop inside the buffer.
        if (i == size) return {Utf8Status::incomplete, 0, i};
        if (!isUtf8Continuation(bytes[i])) return {Utf8Status::malformed, 0, i};
        character = (character << 6) | (bytes[i] & 0x3F);
    }
    // Indexed by length: C0 80 decodes to 0, below 80, so it is overlong.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = character < smallest[length];
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (overlong || surrogate || character > 0x10FFFF) return {Utf8Status::malformed, 0, length};
    return {Utf8Status::complete, character, length};
}

}  // namespace tasvenko
