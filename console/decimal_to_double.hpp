#pragma once
// The exact core of number reading: a decimal value of at most 19 digits times
// a power of ten, rounded once to the nearest double, ties to even.

#include <cstdint>
#include <optional>

namespace tasvenko {

// digits * 10^exponent10 rounded to the nearest double (subnormal or zero when
// too small), or nothing when the magnitude is at least 2^1024 - 2^970, where
// rounding would give infinity. digits must be below 10^19.
std::optional<double> decimalToDouble(std::uint64_t digits, int exponent10);

// The same result, always settled by the exact big-integer comparison that
// decimalToDouble keeps for the few cases its wide product cannot decide.
std::optional<double> decimalToDoubleByComparison(std::uint64_t digits, int exponent10);

}  // namespace tasvenko
