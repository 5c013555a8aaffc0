#pragma once
// A small unsigned integer of fixed capacity, just enough to compare a decimal
// value with a binary one (the halfway point between two doubles) exactly: it
// is built from a 64-bit number, multiplied by powers of five, shifted left and
// compared. Total, never stops the program: its capacity covers every value the
// decimal conversion builds.

#include <array>
#include <cstdint>

namespace tasvenko {

class BigInteger {
  public:
    explicit BigInteger(std::uint64_t value);

    void multiplyByPowerOfFive(int exponent);
    void shiftLeft(int bits);

    // -1, 0 or 1 as this is less than, equal to or greater than other.
    int compare(const BigInteger& other) const;

    // The comparisons of the decimal conversion stay under 900 bits.
    static constexpr int capacityBits = 1536;

  private:
    void multiplyBySmall(std::uint32_t factor);

    static constexpr int limbBits = 32;
    std::array<std::uint32_t, capacityBits / limbBits> limbs_{};  // least significant first
    int used_ = 0;
};

// digits * 10^exponent10 against odd * 2^exponent2, exactly: -1, 0 or 1 as the
// decimal value is smaller, equal or greater. Kept out of line, away from the
// hot path of the conversion that rarely needs it.
int compareDecimalWithBinary(std::uint64_t digits, int exponent10, std::uint64_t odd,
                             int exponent2);

}  // namespace tasvenko
