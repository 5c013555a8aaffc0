#include "console/decimal_to_double.hpp"

#include <cstring>

#include "console/big_integer.hpp"
#include "console/power_of_five_table.hpp"

namespace tasvenko {
namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr int significandBits = 53;
constexpr int smallestBinaryExponent = -1074;  // of the last bit of the smallest subnormal
constexpr std::uint64_t hiddenBit = std::uint64_t{1} << (significandBits - 1);
constexpr int largestBiasedExponent = 2046;
constexpr int exponentBias = 1023;

double fromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Both operands and the result of one IEEE operation are exact below 2^53 and
// 10^22, so the single rounding of that operation is the correct rounding.
std::optional<double> exactFloatingPoint(std::uint64_t digits, int exponent10) {
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int largestExactPower = 22;
    if (digits > (std::uint64_t{1} << significandBits) || exponent10 < -largestExactPower ||
        exponent10 > largestExactPower) {
        return std::nullopt;
    }
    const double mantissa = static_cast<double>(digits);
    return exponent10 < 0 ? mantissa / powersOfTen[-exponent10]
                          : mantissa * powersOfTen[exponent10];
}

// The 192-bit product of a normalised mantissa and the truncated power of five.
struct Product {
    std::uint64_t top, middle, bottom;
};

Product multiply(std::uint64_t mantissa, const PowerOfFive& power) {
    const Wide low = Wide{mantissa} * power.low;
    const Wide high = Wide{mantissa} * power.high;
    const Wide middle = (high & ~std::uint64_t{0}) + (low >> 64);
    return {static_cast<std::uint64_t>((high >> 64) + (middle >> 64)),
            static_cast<std::uint64_t>(middle), static_cast<std::uint64_t>(low)};
}

// digits * 10^exponent10 against (2 * truncated + 1) * 2^halfwayExponent, the
// point halfway between two neighbouring results, in exact integers.
int compareWithHalfway(std::uint64_t digits, int exponent10, std::uint64_t truncated,
                       int halfwayExponent) {
    BigInteger decimal(digits);
    BigInteger halfway(2 * truncated + 1);
    if (exponent10 >= 0) {
        decimal.multiplyByPowerOfFive(exponent10);
    } else {
        halfway.multiplyByPowerOfFive(-exponent10);
    }
    // Both sides now carry the remaining factor 2^exponent10 and 2^halfwayExponent.
    const int shift = exponent10 - halfwayExponent;
    if (shift >= 0) {
        decimal.shiftLeft(shift);
    } else {
        halfway.shiftLeft(-shift);
    }
    return decimal.compare(halfway);
}

enum class Rounding { down, tie, up };

// The part of the product below the result's last bit, against half that bit.
// The product is short of the true value by less than 2^64 unless the power
// was exact, so only a remainder within 2^64 of the halfway point stays open.
std::optional<Rounding> roundingOf(const Product& x, int lastBit, bool exact) {
    const int shift = lastBit - 128;  // 10 to 64: the halfway bit lies in the top word
    const std::uint64_t topRemainder =
        shift == 64 ? x.top : x.top & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t topHalf = std::uint64_t{1} << (shift - 1);
    if (exact) {
        if (topRemainder != topHalf) return topRemainder < topHalf ? Rounding::down : Rounding::up;
        return (x.middle | x.bottom) == 0 ? Rounding::tie : Rounding::up;
    }
    if (topRemainder == topHalf && x.middle == 0) return std::nullopt;
    if (topRemainder == topHalf - 1 && x.middle == ~std::uint64_t{0}) return std::nullopt;
    return topRemainder >= topHalf ? Rounding::up : Rounding::down;
}

std::optional<double> convert(std::uint64_t digits, int exponent10, bool alwaysCompare) {
    if (digits == 0) return 0.0;
    if (!alwaysCompare) {
        if (const auto quick = exactFloatingPoint(digits, exponent10)) return quick;
    }
    // Below 10^19 * 10^-343 < 2^-1075 everything rounds to zero; from 10^309 up
    // everything overflows.
    if (exponent10 < smallestPowerOfFive) return 0.0;
    if (exponent10 > largestPowerOfFive) return std::nullopt;

    // digits * 10^exponent10 = normalised * 5^exponent10 * 2^(exponent10 - leadingZeros)
    //                        = product * 2^productExponent, with product in [2^190, 2^192).
    const int leadingZeros = __builtin_clzll(digits);
    const std::uint64_t normalised = digits << leadingZeros;
    const PowerOfFive& power = powerOfFive(exponent10);
    const Product product = multiply(normalised, power);
    const int productExponent = exponent10 + power.binaryExponent - leadingZeros;
    const int topBit = (product.top >> 63) != 0 ? 191 : 190;

    // Position in the product of the result's last bit: 53 bits for a normal
    // result, fewer once the value falls below the smallest normal double.
    int lastBit = topBit - (significandBits - 1);
    const bool subnormal = lastBit + productExponent < smallestBinaryExponent;
    if (subnormal) lastBit = smallestBinaryExponent - productExponent;
    if (lastBit > 192) return 0.0;  // below half the smallest subnormal

    std::uint64_t significand = lastBit == 192 ? 0 : product.top >> (lastBit - 128);
    const bool exact = exponent10 >= 0 && exponent10 <= largestExactPowerOfFive;
    Rounding rounding;
    const auto quick = alwaysCompare ? std::nullopt : roundingOf(product, lastBit, exact);
    if (quick) {
        rounding = *quick;
    } else {
        const int order =
            compareWithHalfway(digits, exponent10, significand, lastBit - 1 + productExponent);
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
    if (biasedExponent > largestBiasedExponent) return std::nullopt;
    return fromBits((std::uint64_t(biasedExponent) << (significandBits - 1)) |
                    (significand - hiddenBit));
}

}  // namespace

std::optional<double> decimalToDouble(std::uint64_t digits, int exponent10) {
    return convert(digits, exponent10, false);
}

std::optional<double> decimalToDoubleByComparison(std::uint64_t digits, int exponent10) {
    return convert(digits, exponent10, true);
}

}  // namespace tasvenko
