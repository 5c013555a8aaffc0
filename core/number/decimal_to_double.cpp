#include "core/number/decimal_to_double.hpp"

#include <fast_float.h>

#include <charconv>
#include <cmath>

namespace tasvenko {

// compute_float is the step of fast_float's from_chars that starts from the
// digits and the exponent: from_chars itself takes text, and writing the digits
// out for it to read again made parseNumber twice as slow.
RoundedDecimal decimalToDoubleInIntegers(std::uint64_t digits, int exponent10) {
    using Double = fast_float::binary_format<double>;
    const fast_float::adjusted_mantissa rounded =
        fast_float::compute_float<Double>(exponent10, digits);
    // A negative binary exponent: too close to a halfway point to decide.
    if (rounded.power2 < 0) return decimalToDoubleByText(digits, exponent10);
    if (rounded.power2 == Double::infinite_power()) return {0.0, true};
    double value = 0.0;
    fast_float::to_float(false, rounded, value);
    return {value, false};
}

RoundedDecimal decimalToDoubleByText(std::uint64_t digits, int exponent10) {
    assert(digits < 10000000000000000000u);
    constexpr int keptDigitCount = 19;
    // 19 digits, the exponent letter, its sign and three digits: to_chars
    // never runs out of room.
    char text[keptDigitCount + 5] = {};
    char* const textEnd = text + sizeof text;
    char* end = std::to_chars(text, textEnd - 5, digits).ptr;
    // fast_float takes its own floating-point shortcut for a mantissa up to
    // 2^53, rounded twice where double operations run in wider registers; the
    // digits padded with zeros to 19 say the same number and stay in integers.
    if (FLT_EVAL_METHOD != 0) {
        for (; end - text < keptDigitCount; --exponent10) *end++ = '0';
    }
    *end++ = 'e';
    end = std::to_chars(end, textEnd, exponent10).ptr;
    double value = 0.0;
    fast_float::from_chars(text, end, value);
    // Rounding gives infinity exactly from 2^1024 - 2^970 up.
    if (std::isinf(value)) return {0.0, true};
    return {value, false};
}

}  // namespace tasvenko
