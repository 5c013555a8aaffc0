#include "core/number/extended.hpp"

#include <cassert>
#include <cstring>

#include "core/text/program_stop.hpp"

namespace tasvenko {
namespace {

constexpr int significandBits = 64;
constexpr std::uint64_t topBit = std::uint64_t{1} << 63;
// The leading bit's exponent in the 80-bit extended format, normal values only;
// checked only in assertions, so a release build does not use them.
[[maybe_unused]] constexpr int minLeadingExponent = -16382;
[[maybe_unused]] constexpr int maxLeadingExponent = 16383;

// A finite IEEE value from its integer significand and its exponent, normalized.
Extended fromIntegerSignificand(bool negative, std::uint64_t integer, int exponent) {
    if (integer == 0) return Extended(negative, 0, 0);
    const int shift = __builtin_clzll(integer);
    return Extended(negative, integer << shift, exponent - shift);
}

// A rounded significand that carried into bit 64 is 2^63 one binade higher.
Extended fromRounded(bool negative, UInt128 significand, int exponent) {
    if ((significand >> significandBits) != 0) return Extended(negative, topBit, exponent + 1);
    return Extended(negative, static_cast<std::uint64_t>(significand), exponent);
}

// floor(sqrt(n)) for n in [2^126, 2^128). Newton steps started above the root
// (at 2^64) fall monotonically onto it and stop there.
std::uint64_t integerSquareRoot(UInt128 n) {
    assert((n >> 126) != 0);
    UInt128 root = UInt128{1} << significandBits;
    for (;;) {
        const UInt128 next = (root + n / root) / 2;
        if (next >= root) break;
        root = next;
    }
    return static_cast<std::uint64_t>(root);
}

}  // namespace

Extended::Extended(bool negative, std::uint64_t significand, int exponent)
    : negative_(negative), significand_(significand), exponent_(exponent) {
    assert(significand == 0 ? exponent == 0 : (significand & topBit) != 0);
    assert(significand == 0 ||
           (exponent + 63 >= minLeadingExponent && exponent + 63 <= maxLeadingExponent));
}

Extended::Extended(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    const std::uint32_t fraction = bits & 0x7FFFFF;
    if (biased == 0xFF) stopWithError(failure::overflow);
    const bool normal = biased != 0;
    *this = fromIntegerSignificand((bits >> 31) != 0, normal ? fraction | 0x800000 : fraction,
                                   normal ? biased - 150 : -149);
}

Extended::Extended(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & 0xFFFFFFFFFFFFF;
    if (biased == 0x7FF) stopWithError(failure::overflow);
    const bool normal = biased != 0;
    *this = fromIntegerSignificand((bits >> 63) != 0,
                                   normal ? fraction | (std::uint64_t{1} << 52) : fraction,
                                   normal ? biased - 1075 : -1074);
}

UInt128 shiftRightRoundingToEven(UInt128 value, int shift, bool inexactBelow) {
    assert(shift >= 1 && shift <= 127);
    const UInt128 kept = value >> shift;
    const UInt128 dropped = value - (kept << shift);
    const UInt128 half = UInt128{1} << (shift - 1);
    const bool roundUp = dropped > half || (dropped == half && (inexactBelow || (kept & 1) != 0));
    return kept + (roundUp ? 1 : 0);
}

Extended operator*(Extended a, Extended b) {
    const bool negative = a.negative() != b.negative();
    if (a.isZero() || b.isZero()) return Extended(negative, 0, 0);
    // Two significands of 64 bits make a product of 127 or 128 bits.
    const UInt128 product = UInt128{a.significand()} * b.significand();
    const int shift = (product >> 127) != 0 ? 64 : 63;
    return fromRounded(negative, shiftRightRoundingToEven(product, shift, false),
                       a.exponent() + b.exponent() + shift);
}

Extended operator/(Extended a, Extended b) {
    if (b.isZero()) stopWithError(a.isZero() ? failure::overflow : failure::divisionByZero);
    const bool negative = a.negative() != b.negative();
    if (a.isZero()) return Extended(negative, 0, 0);
    // The dividend shifted up by 64 bits gives a quotient of 65 bits when a >= b
    // and of 64 when a < b; one more step of long division brings the latter to
    // 65. The 65th bit and the remainder then decide the rounding.
    const UInt128 divisor = b.significand();
    const UInt128 dividend = UInt128{a.significand()} << significandBits;
    UInt128 quotient = dividend / divisor;
    UInt128 remainder = dividend % divisor;
    int exponent = a.exponent() - b.exponent() - significandBits;
    if ((quotient >> significandBits) == 0) {
        quotient <<= 1;
        remainder <<= 1;
        if (remainder >= divisor) {
            quotient |= 1;
            remainder -= divisor;
        }
        --exponent;
    }
    return fromRounded(negative, shiftRightRoundingToEven(quotient, 1, remainder != 0),
                       exponent + 1);
}

Extended squareRoot(Extended a) {
    if (a.isZero()) return a;
    if (a.negative()) stopWithError(failure::overflow);
    // Shifted into [2^126, 2^128) with an even exponent left over, the significand
    // has an integer root of exactly 64 bits.
    const int shift = a.exponent() % 2 == 0 ? 64 : 63;
    const UInt128 square = UInt128{a.significand()} << shift;
    const std::uint64_t root = integerSquareRoot(square);
    const UInt128 remainder = square - UInt128{root} * root;
    // The exact root exceeds root + 1/2 exactly when remainder > root, since
    // (root + 1/2)^2 = root^2 + root + 1/4. It never equals it, so there is no tie.
    const UInt128 rounded = UInt128{root} + (remainder > root ? 1 : 0);
    return fromRounded(false, rounded, (a.exponent() - shift) / 2);
}

}  // namespace tasvenko
