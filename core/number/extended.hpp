#pragma once
// Extended: the arithmetic the formulas run in, a 64-bit significand with every
// result rounded to nearest, ties to even, built from integers so that every
// target gives the same bits. Method: round-to-nearest-even on integer
// significands; a product from the full 128-bit product; a quotient from the
// 128-bit quotient of the shifted dividend, one more step of long division and
// the remainder; a square root by integer Newton steps and an exact remainder check.
//
// Not total: the constructors from float and double, the division and the
// square root stop the program (stopWithError) on the inputs named beside them.
// Everything else here is total and never stops.

#include <cstdint>

#include "core/number/uint128.hpp"

namespace tasvenko {

// The value (-1)^negative * significand * 2^exponent. The significand has its top
// bit set, or is zero (with exponent 0) for a zero of either sign.
//
// The exponent range is that of the 80-bit extended format: the leading bit
// between 2^-16382 and 2^16383. The values that reach it are floats, doubles and
// the results of a formula's at most two operations on floats (between 2^-447
// and 2^405), so nothing can overflow or underflow before the one rounding to
// single precision; the constructor asserts it.
class Extended {
  public:
    // Exact. An infinity or a NaN, which the program never makes, stops with "Overflow".
    explicit Extended(float value);
    explicit Extended(double value);
    // Total; the form of the significand and the exponent's range are asserted.
    Extended(bool negative, std::uint64_t significand, int exponent);

    bool negative() const { return negative_; }
    std::uint64_t significand() const { return significand_; }
    int exponent() const { return exponent_; }
    bool isZero() const { return significand_ == 0; }

  private:
    bool negative_ = false;
    std::uint64_t significand_ = 0;
    int exponent_ = 0;
};

// Total: the values that reach Extended keep every product inside its range.
Extended operator*(Extended a, Extended b);
// A non-zero value over zero stops with "Division by zero"; zero over zero is an
// invalid operation and stops with "Overflow".
Extended operator/(Extended a, Extended b);
// The root of -0 is -0; a negative value is an invalid operation and stops with
// "Overflow".
Extended squareRoot(Extended a);

// The one rounding rule, total: value / 2^shift to the nearest integer, ties to even.
// inexactBelow says that the exact value has non-zero bits below value's last
// bit, so that a seeming tie lies above the half. 1 <= shift <= 127. The result
// may carry into a bit above those of value >> shift.
UInt128 shiftRightRoundingToEven(UInt128 value, int shift, bool inexactBelow);

}  // namespace tasvenko
