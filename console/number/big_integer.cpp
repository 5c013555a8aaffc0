/*
 * Compares a decimal and a binary value exactly by scaling both to whole numbers held in 32-bit
 * limbs. The highest used limb stays non-zero and zero uses no limbs, so the comparison can judge
 * by length first. Callers must keep values within the fixed capacity.
 */
#include "console/number/big_integer.hpp"

namespace tasvenko {

BigInteger::BigInteger(std::uint64_t value) {
    while (value != 0) {
        limbs_[used_++] = static_cast<std::uint32_t>(value);
        value >>= limbBits;
    }
}

void BigInteger::multiplyBySmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < used_; ++i) {
        // At most (2^32 - 1)^2 + 2^32 - 1, below 2^64, so the carry fits one limb.
        const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
        limbs_[i] = static_cast<std::uint32_t>(product);
        carry = product >> limbBits;
    }
    if (carry != 0) limbs_[used_++] = static_cast<std::uint32_t>(carry);
}

void BigInteger::multiplyByPowerOfFive(int exponent) {
    constexpr int largestStep = 13;  // 5^13 is the largest power of five under 2^32
    constexpr std::uint32_t fiveToTheStep = 1220703125;
    // An exponent of 30 takes two of these steps and leaves 5^4 = 625 for the last multiplication.
    for (; exponent >= largestStep; exponent -= largestStep) multiplyBySmall(fiveToTheStep);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent) rest *= 5;
    if (rest != 1) multiplyBySmall(rest);
}

void BigInteger::shiftLeft(int bits) {
    if (used_ == 0 || bits == 0) return;
    const int whole = bits / limbBits;
    const int part = bits % limbBits;
    // With part 0 the carry would need a shift by all 32 bits, which is undefined.
    if (part != 0) {
        std::uint32_t carry = 0;
        for (int i = 0; i < used_; ++i) {
            const std::uint32_t limb = limbs_[i];
            limbs_[i] = (limb << part) | carry;
            carry = limb >> (limbBits - part);
        }
        if (carry != 0) limbs_[used_++] = carry;
    }
    if (whole != 0) {
        // From the top down, since going up would overwrite limbs not yet moved.
        for (int i = used_ - 1; i >= 0; --i) limbs_[i + whole] = limbs_[i];
        for (int i = 0; i < whole; ++i) limbs_[i] = 0;
        used_ += whole;
    }
}

int BigInteger::compare(const BigInteger& other) const {
    if (used_ != other.used_) return used_ < other.used_ ? -1 : 1;
    for (int i = used_ - 1; i >= 0; --i) {
        if (limbs_[i] != other.limbs_[i]) return limbs_[i] < other.limbs_[i] ? -1 : 1;
    }
    return 0;
}

int compareDecimalWithBinary(std::uint64_t digits, int exponent10, std::uint64_t odd,
                             int exponent2) {
    // 10^e = 5^e * 2^e: the powers of five go to the side where they multiply,
    // then the side with the smaller power of two is shifted to meet the other.
    BigInteger decimal(digits);
    BigInteger binary(odd);
    if (exponent10 >= 0) {
        decimal.multiplyByPowerOfFive(exponent10);
    } else {
        binary.multiplyByPowerOfFive(-exponent10);
    }
    // For 3 * 10^-1 against 5 * 2^-4, binary is now 25 and shift is 3, so decimal becomes 24 and
    // the result is -1.
    const int shift = exponent10 - exponent2;
    if (shift >= 0) {
        decimal.shiftLeft(shift);
    } else {
        binary.shiftLeft(-shift);
    }
    return decimal.compare(binary);
}

}  // namespace tasvenko
