#pragma once
// Storing a value in single precision. The formulas run in Extended and every
// quantity or result passes through storeSingle once, so a value is rounded to
// 24 bits exactly one time and an overflow is caught at the moment it is stored.
// storeSingle is the one function here that stops the program ("Overflow"); the
// bit casts are total.

#include <cstdint>

#include "core/number/extended.hpp"

namespace tasvenko {

// Rounds to the nearest single-precision value, ties to even; values too small
// become subnormal or zero, keeping their sign. Stops with "Overflow" for a
// magnitude of 2^128 - 2^103 or more: the first magnitude that rounds beyond the
// largest float (the tie itself rounds to the even 2^128).
float storeSingle(Extended value);

// A float from its IEEE 754 bit pattern, usable in constant expressions.
constexpr float floatFromBits(std::uint32_t bits) {
    return __builtin_bit_cast(float, bits);
}
constexpr std::uint32_t bitsOfFloat(float value) {
    return __builtin_bit_cast(std::uint32_t, value);
}

}  // namespace tasvenko
