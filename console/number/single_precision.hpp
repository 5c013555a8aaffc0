#pragma once
// Storing a value in single precision. Arithmetic runs in long double and every
// quantity or result passes through storeSingle once, so a value is rounded exactly
// one time and an overflow is caught at the moment it would be stored.

#include <cstdint>

namespace tasvenko {

// Rounds to the nearest single-precision value, ties to even; values too small
// become subnormal or zero. Stops with "Overflow" for a magnitude of 2^128 - 2^103
// or more (the first magnitude that would round beyond the largest float), for an
// infinity and for a NaN. A double argument widens to long double without loss.
float storeSingle(long double value);

// A float from its IEEE 754 bit pattern, usable in constant expressions.
constexpr float floatFromBits(std::uint32_t bits) {
    return __builtin_bit_cast(float, bits);
}
constexpr std::uint32_t bitsOfFloat(float value) {
    return __builtin_bit_cast(std::uint32_t, value);
}

}  // namespace tasvenko
