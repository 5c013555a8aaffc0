#include "core/number/single_precision.hpp"

#include <algorithm>

#include "core/text/program_stop.hpp"

namespace tasvenko {

namespace {
constexpr std::uint32_t signBit = 0x80000000;
constexpr std::uint32_t infinityBits = 0x7F800000;
// The last bit a float keeps: 24 bits below its leading bit, and never below
// 2^-149, the unit of the subnormals.
constexpr int keptBits = 24;
constexpr int smallestUnitExponent = -149;
}  // namespace

float storeSingle(Extended value) {
    const std::uint32_t sign = value.negative() ? signBit : 0;
    if (value.isZero()) return floatFromBits(sign);
    const int exponent = value.exponent();
    const int leadingExponent = exponent + 63;
    if (leadingExponent >= 128) stopWithError(failure::overflow);
    const int shift = std::max(64 - keptBits, smallestUnitExponent - exponent);
    // Below half the smallest subnormal.
    if (shift > 64) return floatFromBits(sign);
    const auto units =
        static_cast<std::uint32_t>(shiftRightRoundingToEven(value.significand(), shift, false));
    // units counts steps of 2^(exponent + shift). A subnormal's step is 2^-149,
    // so units is its bit pattern. A normal value's units lie in [2^23, 2^24]:
    // the leading bit adds one to the exponent field, which is why the field is
    // set one short of the biased exponent. Either way a rounding that carries
    // into the next power of two (up to 2^128, the bits of infinity) lands in
    // the exponent field by itself.
    const auto field = static_cast<std::uint32_t>(exponent + shift - smallestUnitExponent);
    const std::uint32_t bits = (field << 23) + units;
    if (bits >= infinityBits) stopWithError(failure::overflow);
    return floatFromBits(sign | bits);
}

}  // namespace tasvenko
