#include "core/number/number_format.hpp"

#include <array>
#include <cstdint>
#include <cstring>

#include "core/number/single_precision.hpp"
#include "core/number/uint128.hpp"

namespace tasvenko {

namespace {

// A float's magnitude is exactly m * 2^q with m < 2^24 (q = -149 for subnormals).
struct BinaryValue {
    std::uint32_t m;
    int q;
};

BinaryValue binaryValueOf(std::uint32_t bits) {
    const std::uint32_t field = (bits >> 23) & 0xFF;
    const std::uint32_t fraction = bits & 0x7FFFFF;
    if (field == 0) return {fraction, -149};
    return {fraction | 0x800000, static_cast<int>(field) - 150};
}

// Every float's exact value times 10^k, with k chosen for 8 or 9 digits, needs
// k from -31 (largest value, about 3.4E+38) up to 52 (smallest, about 1.4E-45).
constexpr int largestScaleUp = 52;
constexpr int largestScaleDown = 31;

constexpr std::array<UInt128, largestScaleUp + 1> makePowersOfFive() {
    std::array<UInt128, largestScaleUp + 1> p{};
    p[0] = 1;
    for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 5;
    return p;
}
constexpr auto powerOfFive = makePowersOfFive();  // 5^52 < 2^121

// floor(A / 5^j) for the A that occur is taken as floor(A * c / 2^shift) with
// c = ceil(2^shift / 5^j). With 2^shift >= 2^30 * 5^(2j) this is exact for every A below
// 2^30 * 5^j (every quotient below 10^9 < 2^30): the error A * (c - 2^shift/5^j) / 2^shift
// stays below 1/5^j, the least distance from a non-whole A / 5^j to the next whole
// number. The same holds for A = m / 2^u with m < 2^24, because then m * 5^j < 2^shift.
struct Reciprocal {
    UInt128 c;  // below 2^103, so c times a mantissa fits in 128 bits
    int shift;
};

constexpr int bitLength(UInt128 v) {
    int n = 0;
    for (; v != 0; v >>= 1) ++n;
    return n;
}

constexpr UInt128 ceilPowerOfTwoOver(int shift, UInt128 divisor) {
    UInt128 quotient = 0;
    UInt128 remainder = 1;
    for (int i = 0; i < shift; ++i) {
        remainder <<= 1;
        quotient <<= 1;
        if (remainder >= divisor) {
            remainder -= divisor;
            quotient |= 1;
        }
    }
    return remainder != 0 ? quotient + 1 : quotient;
}

constexpr std::array<Reciprocal, largestScaleDown + 1> makeReciprocals() {
    std::array<Reciprocal, largestScaleDown + 1> r{};
    UInt128 five = 1;
    for (std::size_t j = 1; j < r.size(); ++j) {
        five *= 5;
        const int shift = 30 + 2 * bitLength(five);
        r[j] = {ceilPowerOfTwoOver(shift, five), shift};
    }
    return r;
}
constexpr auto reciprocalOfFive = makeReciprocals();
static_assert(bitLength(reciprocalOfFive[largestScaleDown].c) + 24 <= 128, "m * c must fit");

// floor(m * 2^q * 10^k), exactly, for a k that makes it less than 10^9.
std::uint32_t scaledFloor(BinaryValue v, int k) {
    if (k >= 0) {
        // m * 5^k * 2^(q + k), exact integer arithmetic throughout.
        const UInt128 five = powerOfFive[k];
        const int binaryShift = v.q + k;
        if (binaryShift >= 0) return static_cast<std::uint32_t>((v.m * five) << binaryShift);
        const int drop = -binaryShift;
        // With fewer than 64 bits to drop the product is below 2^(30 + 64).
        if (drop < 64) return static_cast<std::uint32_t>((v.m * five) >> drop);
        // The full product can reach 2^145; its low 64 bits never reach the result.
        const UInt128 low = v.m * static_cast<UInt128>(static_cast<std::uint64_t>(five));
        const UInt128 high = v.m * (five >> 64) + (low >> 64);
        return static_cast<std::uint32_t>(high >> (drop - 64));
    }
    // m * 2^q / 10^j = m * 2^(q - j) / 5^j.
    const int j = -k;
    const Reciprocal& r = reciprocalOfFive[j];
    return static_cast<std::uint32_t>((v.m * r.c) >> (r.shift - (v.q - j)));
}

// floor(log10(2^e)) for -149 <= e <= 127; 78913 / 2^18 is close enough to log10(2)
// that no e in this range lands on the wrong side of a whole number.
int floorLog10OfPowerOfTwo(int e) {
    constexpr int offset = 64;  // keeps the shifted value non-negative
    return ((e * 78913 + (offset << 18)) >> 18) - offset;
}

// m is not zero.
int floorLog2(std::uint32_t m) {
    return 31 - __builtin_clz(m);
}

// The magnitude rounded to 7 significant digits: digits (1000000 to 9999999) times
// 10^exponent.
struct SevenDigits {
    std::uint32_t digits;
    int exponent;
};

SevenDigits roundToSevenDigits(BinaryValue v) {
    // 2^e <= value < 2^(e+1) puts the value in [10^d, 10^(d+2)): 8 or 9 digits.
    const int d = floorLog10OfPowerOfTwo(floorLog2(v.m) + v.q);
    int k = 7 - d;
    std::uint32_t eight = scaledFloor(v, k);
    if (eight >= 100000000) {
        eight /= 10;  // floor(floor(y) / 10) = floor(y / 10)
        --k;
    }
    // The 8th digit alone decides; a run of nines carries to one more power of ten.
    std::uint32_t seven = eight / 10 + (eight % 10 >= 5 ? 1 : 0);
    int exponent = 1 - k;
    if (seven == 10000000) {
        seven = 1000000;
        ++exponent;
    }
    return {seven, exponent};
}

constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void writePair(unsigned pair, char* out) {
    std::memcpy(out, digitPairs + 2 * pair, 2);
}

// Seven digits, 1000000 to 9999999, as characters.
void writeSevenDigits(std::uint32_t v, char* out) {
    const std::uint32_t high = v / 10000;  // 100 to 999
    const std::uint32_t low = v % 10000;
    out[0] = static_cast<char>('0' + high / 100);
    writePair(high % 100, out + 1);
    writePair(low / 100, out + 3);
    writePair(low % 100, out + 5);
}

// Writes the n digits (n from 1 to 7, no trailing zero) times 10^e; returns the end.
char* writeBody(const char* digits, int n, int e, char* out) {
    const int front = e + n;  // digit positions in front of the point
    if (e >= -7 && e <= 7 && front <= 7) {
        if (front >= n) {
            std::memcpy(out, digits, n);
            std::memset(out + n, '0', e);
            return out + front;
        }
        if (front > 0) {
            std::memcpy(out, digits, front);
            out[front] = '.';
            std::memcpy(out + front + 1, digits + front, n - front);
            return out + n + 1;
        }
        *out++ = '.';
        std::memset(out, '0', -front);
        std::memcpy(out - front, digits, n);
        return out - front + n;
    }
    *out++ = digits[0];
    if (n > 1) {
        *out++ = '.';
        std::memcpy(out, digits + 1, n - 1);
        out += n - 1;
    }
    const int x = front - 1;
    *out++ = 'E';
    *out++ = x < 0 ? '-' : '+';
    writePair(static_cast<unsigned>(x < 0 ? -x : x), out);
    return out + 2;
}

}  // namespace

std::size_t formatSingleTo(float value, char* out) {
    const std::uint32_t bits = bitsOfFloat(value);
    const BinaryValue v = binaryValueOf(bits);
    char* end = out;
    if (v.m == 0) {
        *end++ = ' ';  // a zero with the sign bit set is still written without a sign
        *end++ = '0';
    } else {
        *end++ = (bits >> 31) != 0 ? '-' : ' ';
        const SevenDigits r = roundToSevenDigits(v);
        char digits[7];
        writeSevenDigits(r.digits, digits);
        int n = 7;
        while (digits[n - 1] == '0') --n;
        end = writeBody(digits, n, r.exponent + (7 - n), end);
    }
    *end++ = ' ';
    return static_cast<std::size_t>(end - out);
}

std::string formatSingle(float value) {
    char text[formatSingleMaxLength];
    return std::string(text, formatSingleTo(value, text));
}

}  // namespace tasvenko
