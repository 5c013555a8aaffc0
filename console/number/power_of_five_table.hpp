#pragma once
// The 128 leading bits of every power of five the decimal conversion scales by,
// so that a 19-digit mantissa times a power of ten is one wide multiplication.
// A constant table; powerOfFive asserts that q lies in it and never stops the program.

#include <cassert>
#include <cstdint>

namespace tasvenko {

// 5^q lies in [(high:low) * 2^binaryExponent, (high:low + 1) * 2^binaryExponent),
// with the top bit of high set; for 0 <= q <= 55 the lower bound is exact.
struct PowerOfFive {
    std::uint64_t high;
    std::uint64_t low;
    int binaryExponent;
};

inline constexpr int smallestPowerOfFive = -342;
inline constexpr int largestPowerOfFive = 308;
inline constexpr int largestExactPowerOfFive = 55;
inline constexpr int powerOfFiveCount = largestPowerOfFive - smallestPowerOfFive + 1;

extern const PowerOfFive powersOfFive[powerOfFiveCount];

inline const PowerOfFive& powerOfFive(int q) {
    assert(q >= smallestPowerOfFive && q <= largestPowerOfFive);
    return powersOfFive[q - smallestPowerOfFive];
}

}  // namespace tasvenko
