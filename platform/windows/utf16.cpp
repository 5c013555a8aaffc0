/*
 * Decodes UTF-8 one character at a time and appends each as one or two UTF-16 units.
 */
#include "platform/windows/utf16.hpp"

#include <cstdint>

#include "core/text/utf8.hpp"

namespace tasvenko {

// Keeps what out already holds, so a caller reusing its buffer clears it first.
void appendUtf16(std::string_view utf8, std::u16string& out) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    std::size_t next = 0;
    while (next < utf8.size()) {
        const Utf8Decoding decoded = decodeUtf8(bytes + next, utf8.size() - next);
        // Must advance by at least 1, even on malformed input, or the loop never ends.
        next += decoded.length;
        const char32_t character =
            decoded.status == Utf8Status::complete ? decoded.character : U'\uFFFD';
        if (character < 0x10000) {
            out.push_back(static_cast<char16_t>(character));
            continue;
        }
        // Past the Basic Multilingual Plane: a surrogate pair.
        const char32_t offset = character - 0x10000;
        // U+1F600 has offset 0xF600: the top bits 0x3D give 0xD83D, the low ten 0x200 give 0xDE00.
        out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    }
}

}  // namespace tasvenko
