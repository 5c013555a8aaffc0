// Prints the character of every code of code page 437, one line each: the code
// and the Unicode code point in hex. The page's glyph table is drawn from these,
// so it shows each code as the program's own table says.

#include <cstdint>
#include <cstdio>

#include "core/text/cp437.hpp"

int main() {
    for (int code = 0; code < 256; ++code) {
        const char32_t character = tasvenko::cp437ToUnicode(static_cast<std::uint8_t>(code));
        std::printf("%d %X\n", code, static_cast<unsigned>(character));
    }
}
