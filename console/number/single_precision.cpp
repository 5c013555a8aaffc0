#include "console/number/single_precision.hpp"

#include <cmath>

#include "console/text/program_stop.hpp"

namespace tasvenko {

namespace {
// Halfway between the largest float (2^128 - 2^104) and 2^128. The tie itself rounds
// to even, which is 2^128, so it overflows as well.
constexpr long double overflowBound = 0x1.ffffffp+127L;
}  // namespace

float storeSingle(long double value) {
    // Written so that a NaN, which compares false with everything, stops too.
    if (!(std::fabs(value) < overflowBound)) stopWithError(failure::overflow);
    // One direct conversion: going through double first could round twice.
    return static_cast<float>(value);
}

}  // namespace tasvenko
