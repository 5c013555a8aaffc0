#pragma once
// Bytes as hexadecimal pairs ("1b 5b 41 "), for SCOPED_TRACE in table tests:
// the input of a failing row shows whatever control bytes it holds.

#include <string>
#include <string_view>

namespace tasvenko::testing {

inline std::string hexBytes(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
        hex += ' ';
    }
    return hex;
}

}  // namespace tasvenko::testing
