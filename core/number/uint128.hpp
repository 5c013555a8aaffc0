#pragma once
// The 128-bit unsigned integer of the number code, for full 64 by 64 bit
// products and exact scaling. GCC and Clang have one on every 64-bit target
// and on WebAssembly; 32-bit targets (i686, armhf) have none, and there the
// number code uses PortableUInt128, which wraps modulo 2^128 as the built-in
// type does. The tests run PortableUInt128 on every target.

#include <cstdint>
#include <type_traits>

namespace tasvenko {

class PortableUInt128 {
  public:
    constexpr PortableUInt128() = default;
    // From any integer, as a conversion to unsigned __int128 does: a negative
    // value is taken modulo 2^128.
    template <typename Integer, typename = std::enable_if_t<std::is_integral_v<Integer>>>
    constexpr PortableUInt128(Integer value)
        : high_(signFill(value)), low_(static_cast<std::uint64_t>(value)) {}
    constexpr PortableUInt128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    // The low bits, as a conversion of unsigned __int128 gives them.
    template <typename Integer, typename = std::enable_if_t<std::is_integral_v<Integer>>>
    explicit constexpr operator Integer() const {
        return static_cast<Integer>(low_);
    }
    constexpr std::uint64_t high() const { return high_; }
    constexpr std::uint64_t low() const { return low_; }

    friend constexpr bool operator==(PortableUInt128 a, PortableUInt128 b) {
        return a.high_ == b.high_ && a.low_ == b.low_;
    }
    friend constexpr bool operator!=(PortableUInt128 a, PortableUInt128 b) { return !(a == b); }
    friend constexpr bool operator<(PortableUInt128 a, PortableUInt128 b) {
        return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_;
    }
    friend constexpr bool operator>(PortableUInt128 a, PortableUInt128 b) { return b < a; }
    friend constexpr bool operator<=(PortableUInt128 a, PortableUInt128 b) { return !(b < a); }
    friend constexpr bool operator>=(PortableUInt128 a, PortableUInt128 b) { return !(a < b); }

    friend constexpr PortableUInt128 operator~(PortableUInt128 a) { return {~a.high_, ~a.low_}; }
    friend constexpr PortableUInt128 operator&(PortableUInt128 a, PortableUInt128 b) {
        return {a.high_ & b.high_, a.low_ & b.low_};
    }
    friend constexpr PortableUInt128 operator|(PortableUInt128 a, PortableUInt128 b) {
        return {a.high_ | b.high_, a.low_ | b.low_};
    }
    // 0 <= shift < 128, as for the built-in type.
    friend constexpr PortableUInt128 operator<<(PortableUInt128 a, int shift) {
        if (shift == 0) return a;
        if (shift >= 64) return {a.low_ << (shift - 64), 0};
        return {(a.high_ << shift) | (a.low_ >> (64 - shift)), a.low_ << shift};
    }
    friend constexpr PortableUInt128 operator>>(PortableUInt128 a, int shift) {
        if (shift == 0) return a;
        if (shift >= 64) return {0, a.high_ >> (shift - 64)};
        return {a.high_ >> shift, (a.low_ >> shift) | (a.high_ << (64 - shift))};
    }

    friend constexpr PortableUInt128 operator+(PortableUInt128 a, PortableUInt128 b) {
        const std::uint64_t low = a.low_ + b.low_;
        return {a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low};
    }
    friend constexpr PortableUInt128 operator-(PortableUInt128 a, PortableUInt128 b) {
        return {a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_};
    }
    // The low 128 bits of the product.
    friend constexpr PortableUInt128 operator*(PortableUInt128 a, PortableUInt128 b) {
        const PortableUInt128 lows = fullProduct(a.low_, b.low_);
        return {lows.high_ + a.low_ * b.high_ + a.high_ * b.low_, lows.low_};
    }
    // The divisor is not 0.
    friend constexpr PortableUInt128 operator/(PortableUInt128 a, PortableUInt128 b) {
        PortableUInt128 quotient, remainder;
        divide(a, b, quotient, remainder);
        return quotient;
    }
    friend constexpr PortableUInt128 operator%(PortableUInt128 a, PortableUInt128 b) {
        PortableUInt128 quotient, remainder;
        divide(a, b, quotient, remainder);
        return remainder;
    }

    constexpr PortableUInt128& operator+=(PortableUInt128 b) { return *this = *this + b; }
    constexpr PortableUInt128& operator-=(PortableUInt128 b) { return *this = *this - b; }
    constexpr PortableUInt128& operator*=(PortableUInt128 b) { return *this = *this * b; }
    constexpr PortableUInt128& operator|=(PortableUInt128 b) { return *this = *this | b; }
    constexpr PortableUInt128& operator<<=(int shift) { return *this = *this << shift; }
    constexpr PortableUInt128& operator>>=(int shift) { return *this = *this >> shift; }

  private:
    template <typename Integer>
    static constexpr std::uint64_t signFill(Integer value) {
        if constexpr (std::is_signed_v<Integer>) {
            return value < 0 ? ~std::uint64_t{0} : 0;
        } else {
            return 0;
        }
    }

    // a * b in full, from four products of 32-bit halves.
    static constexpr PortableUInt128 fullProduct(std::uint64_t a, std::uint64_t b) {
        constexpr std::uint64_t half = 0xFFFFFFFFu;
        const std::uint64_t lowLow = (a & half) * (b & half);
        const std::uint64_t lowHigh = (a & half) * (b >> 32);
        const std::uint64_t highLow = (a >> 32) * (b & half);
        const std::uint64_t highHigh = (a >> 32) * (b >> 32);
        const std::uint64_t middle = (lowLow >> 32) + (lowHigh & half) + (highLow & half);
        return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
                (middle << 32) | (lowLow & half)};
    }

    // Long division a bit at a time, from the dividend's highest bit: the number
    // code divides only in Extended's division and square root, far from its hot
    // paths. A remainder that reaches 2^128 when shifted exceeds every divisor.
    static constexpr void divide(PortableUInt128 a, PortableUInt128 b, PortableUInt128& quotient,
                                 PortableUInt128& remainder) {
        if (a.high_ == 0 && b.high_ == 0) {
            quotient = a.low_ / b.low_;
            remainder = a.low_ % b.low_;
            return;
        }
        quotient = remainder = 0;
        for (int bit = 127; bit >= 0; --bit) {
            const bool carried = (remainder.high_ >> 63) != 0;
            remainder = (remainder << 1) | ((a >> bit) & 1);
            quotient <<= 1;
            if (carried || remainder >= b) {
                remainder -= b;
                quotient |= 1;
            }
        }
    }

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

#ifdef __SIZEOF_INT128__
__extension__ typedef unsigned __int128 UInt128;
#else
using UInt128 = PortableUInt128;
#endif

}  // namespace tasvenko
