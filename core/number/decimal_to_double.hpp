#pragma once
// The exact core of number reading: a decimal value of at most 19 digits times
// a power of ten, rounded once to the nearest double, ties to even.
// Method: Clinger's fast path (both operands exact doubles, one IEEE operation);
// otherwise fast_float's 128-bit product of the digits and a truncated power of
// five (the Eisel-Lemire scheme), and for the rare products too close to a
// halfway point to decide, its reader of the digits written as text.
// Every function here is total and never stops the program: an overflow is
// reported in the result, and the caller (scanNumber) makes a status of it.

#include <cassert>
#include <cfloat>
#include <cstdint>

namespace tasvenko {

struct RoundedDecimal {
    double magnitude = 0.0;  // 0 after an overflow
    bool overflow = false;   // at least 2^1024 - 2^970, where rounding would give infinity
};

// Everything past the single floating-point operation of decimalToDouble.
RoundedDecimal decimalToDoubleInIntegers(std::uint64_t digits, int exponent10);

// digits * 10^exponent10 rounded to the nearest double, subnormal or zero when
// too small. digits must be below 10^19; exponent10 lies within -346 to 314,
// beyond which every such value is zero or overflows anyway.
inline RoundedDecimal decimalToDouble(std::uint64_t digits, int exponent10) {
    assert(digits < 10000000000000000000u);
    // Both operands and the result of one IEEE operation are exact up to 2^53
    // and 10^22, so the single rounding of that operation is the correct one.
    static constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int largestExactPower = 22;
    constexpr std::uint64_t largestExactDigits = std::uint64_t{1} << 53;
    // Where double operations run in wider registers (i686's x87 unit,
    // FLT_EVAL_METHOD 2), that result is rounded twice, to 64 bits and then to
    // 53, and can miss the nearest double: there the integers do it all.
    constexpr bool singleRounding = FLT_EVAL_METHOD == 0;
    if (singleRounding && digits <= largestExactDigits && exponent10 >= -largestExactPower &&
        exponent10 <= largestExactPower) {
        // Both operations, then a choice: cheaper than a branch that often mispredicts.
        const double mantissa = static_cast<double>(digits);
        const double product = mantissa * exactPowersOfTen[exponent10 < 0 ? 0 : exponent10];
        const double quotient = mantissa / exactPowersOfTen[exponent10 < 0 ? -exponent10 : 0];
        return {exponent10 < 0 ? quotient : product, false};
    }
    return decimalToDoubleInIntegers(digits, exponent10);
}

// The same result, always through fast_float's reader of the digits written
// as text, which decimalToDouble keeps for the few products it cannot decide.
RoundedDecimal decimalToDoubleByText(std::uint64_t digits, int exponent10);

}  // namespace tasvenko
