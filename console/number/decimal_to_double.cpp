#include "console/number/decimal_to_double.hpp"

#include <cstring>

#include "console/number/big_integer.hpp"
#include "console/number/power_of_five_table.hpp"
#include "console/number/uint128.hpp"

namespace tasvenko {
namespace {

constexpr int significandBits = 53;
constexpr int smallestBinaryExponent = -1074;  // of the last bit of the smallest subnormal
constexpr std::uint64_t hiddenBit = std::uint64_t{1} << (significandBits - 1);
constexpr int largestBiasedExponent = 2046;
constexpr int exponentBias = 1023;

constexpr RoundedDecimal overflowed{0.0, true};

RoundedDecimal fromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return {value, false};
}

// The 192-bit product of a normalised mantissa and the truncated power of five.
struct Product {
    std::uint64_t top, middle, bottom;
};

Product multiply(std::uint64_t mantissa, const PowerOfFive& power) {
    const UInt128 low = UInt128{mantissa} * power.low;
    const UInt128 high = UInt128{mantissa} * power.high;
    const UInt128 middle = (high & ~std::uint64_t{0}) + (low >> 64);
    return {static_cast<std::uint64_t>((high >> 64) + (middle >> 64)),
            static_cast<std::uint64_t>(middle), static_cast<std::uint64_t>(low)};
}

// Where the result's last bit falls in the product: 53 bits for a normal
// result, fewer once the value falls below the smallest normal double.
struct Placement {
    int lastBit;
    bool subnormal;
};

Placement placementOf(const Product& product, int productExponent) {
    const int topBit = (product.top >> 63) != 0 ? 191 : 190;
    const int normalLastBit = topBit - (significandBits - 1);
    if (normalLastBit + productExponent >= smallestBinaryExponent) return {normalLastBit, false};
    return {smallestBinaryExponent - productExponent, true};
}

// The top word's part below the last bit, and half of that bit.
struct TopRemainder {
    std::uint64_t remainder, half;
};

TopRemainder topRemainderOf(const Product& x, int lastBit) {
    const int shift = lastBit - 128;  // 10 to 64: the halfway bit lies in the top word
    return {shift == 64 ? x.top : x.top & ((std::uint64_t{1} << shift) - 1),
            std::uint64_t{1} << (shift - 1)};
}

enum class Rounding { down, tie, up, undecided };

// The part of the product below the result's last bit, against half that bit.
// The product is short of the true value by less than 2^64 unless the power
// was exact, so only a remainder within 2^64 of the halfway point stays open.
Rounding roundingOf(const Product& x, int lastBit, bool exact) {
    const auto [topRemainder, topHalf] = topRemainderOf(x, lastBit);
    if (exact) {
        if (topRemainder != topHalf) return topRemainder < topHalf ? Rounding::down : Rounding::up;
        return (x.middle | x.bottom) == 0 ? Rounding::tie : Rounding::up;
    }
    if (topRemainder == topHalf && x.middle == 0) return Rounding::undecided;
    if (topRemainder == topHalf - 1 && x.middle == ~std::uint64_t{0}) return Rounding::undecided;
    return topRemainder >= topHalf ? Rounding::up : Rounding::down;
}

RoundedDecimal inWideIntegers(std::uint64_t digits, int exponent10, bool alwaysCompare) {
    // Below 10^19 * 10^-343 < 2^-1075 everything rounds to zero; from 10^309 up
    // everything overflows.
    if (exponent10 < smallestPowerOfFive) return {0.0, false};
    if (exponent10 > largestPowerOfFive) return overflowed;

    // digits * 10^exponent10 = normalised * 5^exponent10 * 2^(exponent10 - leadingZeros)
    //                        = product * 2^productExponent, with product in [2^190, 2^192).
    const int leadingZeros = __builtin_clzll(digits);
    const std::uint64_t normalised = digits << leadingZeros;
    const PowerOfFive& power = powerOfFive(exponent10);
    const int productExponent = exponent10 + power.binaryExponent - leadingZeros;
    const Product product = multiply(normalised, power);
    const auto [lastBit, subnormal] = placementOf(product, productExponent);
    if (lastBit > 192) return {0.0, false};  // below half the smallest subnormal

    // The product falls short of the true value by less than 2^64, far below the
    // last bit (2^138 or more): the truncation is the lower candidate, unless the
    // true value reaches the upper one, which rounding up then gives as well.
    std::uint64_t significand = lastBit == 192 ? 0 : product.top >> (lastBit - 128);
    const bool exact = exponent10 >= 0 && exponent10 <= largestExactPowerOfFive;
    Rounding rounding = alwaysCompare ? Rounding::undecided : roundingOf(product, lastBit, exact);
    if (rounding == Rounding::undecided) {
        // The halfway point between the two candidates is (2 * significand + 1) * 2^(lastBit - 1).
        const int order = compareDecimalWithBinary(digits, exponent10, 2 * significand + 1,
                                                   lastBit - 1 + productExponent);
        rounding = order < 0 ? Rounding::down : order == 0 ? Rounding::tie : Rounding::up;
    }
    if (rounding == Rounding::up || (rounding == Rounding::tie && (significand & 1) != 0)) {
        ++significand;
    }

    if (subnormal) return fromBits(significand);  // 2^52 here is the smallest normal double
    int binaryExponent = lastBit + productExponent;
    if (significand == hiddenBit << 1) {
        significand = hiddenBit;
        ++binaryExponent;
    }
    const int biasedExponent = binaryExponent + (significandBits - 1) + exponentBias;
    if (biasedExponent > largestBiasedExponent) return overflowed;
    return fromBits((std::uint64_t(biasedExponent) << (significandBits - 1)) |
                    (significand - hiddenBit));
}

}  // namespace

RoundedDecimal decimalToDoubleInIntegers(std::uint64_t digits, int exponent10) {
    if (digits == 0) return {0.0, false};
    return inWideIntegers(digits, exponent10, false);
}

RoundedDecimal decimalToDoubleByComparison(std::uint64_t digits, int exponent10) {
    if (digits == 0) return {0.0, false};
    return inWideIntegers(digits, exponent10, true);
}

}  // namespace tasvenko
