#pragma once
// The text of a single-precision result: a sign position ("-" or a blank), the
// magnitude rounded to at most 7 significant digits in plain or exponent notation,
// and one trailing blank. The rounding looks at the 8th significant digit of the
// exact value alone, so an exact half rounds away from zero (123456.25 gives
// 123456.3).
// Method: exact scaling in integers: the float's m * 2^q times a power of ten
// chosen for 8 or 9 digits, by 128-bit multiplication with powers of five and
// division by them through exact reciprocals, then the rounding on the digits.
// Total: both functions give a text for every float and never stop the program.

#include <cstddef>
#include <string>

namespace tasvenko {

// The longest text: a negative value in exponent notation, "-1.234567E-05 ".
inline constexpr std::size_t formatSingleMaxLength = 14;

// Writes the text into out (at least formatSingleMaxLength chars, no terminator)
// and returns its length, 3 to 14. Pure: no allocation, no locale, no failure.
// Only finite values are meant to reach it; an infinity or NaN still gives a text
// of the same shape (its bit pattern read as a number just beyond the range).
std::size_t formatSingleTo(float value, char* out);

std::string formatSingle(float value);

}  // namespace tasvenko
