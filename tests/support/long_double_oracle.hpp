#pragma once
// long double as the oracle of Extended where it is the 80-bit format with a
// 64-bit significand and the same rounding (x86-64 Linux). Elsewhere it is
// another format and the comparisons skip; the tables of exact bits run
// everywhere.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

#include "core/number/extended.hpp"

namespace tasvenko::testing {

// Where long double has a 64-bit significand and the x87 unit really rounds to
// 64 bits: a process can be started with it set to 53 (as on Windows).
inline bool longDoubleIsExtended() {
#if LDBL_MANT_DIG == 64
    volatile long double unit = 1.0L;
    return unit + 0x1p-63L != unit;
#else
    return false;
#endif
}

// How many random cases a comparison draws: the given number, small enough for
// the sanitized build, or TASVENKO_ORACLE_CASES for a long run.
inline long oracleCases(long byDefault) {
    const char* set = std::getenv("TASVENKO_ORACLE_CASES");
    return set != nullptr ? std::atol(set) : byDefault;
}

inline long double toLongDouble(Extended value) {
    const long double magnitude =
        std::ldexp(static_cast<long double>(value.significand()), value.exponent());
    return value.negative() ? -magnitude : magnitude;
}

// The same value, and for a zero the same sign.
inline bool sameValue(Extended value, long double expected) {
    return toLongDouble(value) == expected && value.negative() == std::signbit(expected);
}

// Storing in single precision as long double does it, or false for a value
// that stops with "Overflow".
inline bool storesAs(long double value, float& stored) {
    if (!(std::fabs(value) < 0x1p128L - 0x1p103L)) return false;
    stored = static_cast<float>(value);
    return true;
}

// The nine formulas in long double, the steps in the order the program takes
// them; screen k is longDoubleFormulas[k - 1].
using LongDoubleFormula = long double (*)(long double first, long double second);
inline constexpr LongDoubleFormula longDoubleFormulas[] = {
    [](long double i, long double v) { return i * v; },
    [](long double i, long double r) { return i * i * r; },
    [](long double v, long double r) { return v * v / r; },
    [](long double p, long double v) { return p / v; },
    [](long double p, long double r) { return std::sqrt(p / r); },
    [](long double p, long double i) { return p / i; },
    [](long double p, long double r) { return std::sqrt(p * r); },
    [](long double p, long double t) { return p * t; },
    [](long double wh, long double t) { return wh / t; },
};

// Random finite values of either sign, spread evenly over the bit patterns and
// so over every exponent, subnormals and zeros included.
inline float randomFloat(std::mt19937_64& random) {
    for (;;) {
        const auto bits = static_cast<std::uint32_t>(random());
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) return value;
    }
}
inline double randomDouble(std::mt19937_64& random) {
    for (;;) {
        const std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) return value;
    }
}

}  // namespace tasvenko::testing
