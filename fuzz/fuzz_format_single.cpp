// Any four bytes as a float: the text must keep its shape and read back to within
// half a unit of the seventh significant digit of the value.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/number/number_format.hpp"
#include "core/number/parse_number.hpp"

namespace {

[[noreturn]] void fail(const char* what, float value, const std::string& text) {
    std::fprintf(stderr, "%s: value %.9g, text \"%s\"\n", what, static_cast<double>(value),
                 text.c_str());
    std::abort();
}

bool hasTheShape(const std::string& text, float value) {
    if (text.size() < 3 || text.size() > tasvenko::formatSingleMaxLength) return false;
    if (text.back() != ' ') return false;
    const char sign = value < 0 ? '-' : ' ';
    if (text.front() != sign) return false;
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (std::strchr("0123456789.E+-", text[i]) == nullptr) return false;
    return true;
}

// One unit of the seventh significant digit of the value, from its decimal exponent.
long double unitOfSeventhDigit(float value) {
    char expansion[64];
    std::snprintf(expansion, sizeof expansion, "%.20e", static_cast<double>(value));
    const int exponent = std::atoi(std::strchr(expansion, 'e') + 1);
    return std::pow(10.0L, exponent - 6);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size != 4) return 0;
    float value;
    std::memcpy(&value, data, 4);
    if (!std::isfinite(value)) return 0;

    const std::string text = tasvenko::formatSingle(value);
    if (!hasTheShape(text, value)) fail("shape", value, text);

    const long double back = tasvenko::parseNumber(text);
    if (value == 0) {
        if (back != 0) fail("zero reads back as non-zero", value, text);
        return 0;
    }
    // The read-back double itself is off by at most 2^-53 of the value, far below
    // the slack added to the half unit.
    const long double unit = unitOfSeventhDigit(value);
    if (std::fabs(back - static_cast<long double>(value)) > unit * (0.5L + 1e-8L))
        fail("reads back too far from the value", value, text);
    return 0;
}
