#pragma once
// A cursor over a text for the number readers: one character of look-ahead,
// and eight digits in one step for long mantissas. Total, never stops the
// program: a peek past the end sees a NUL.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace tasvenko {

class TextReader {
  public:
    explicit TextReader(std::string_view text) : text_(text) {}

    // Past the end the reader sees a NUL, which no reading rule accepts.
    char peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }
    // The digit's value, or 10 and more for anything that is not a digit.
    unsigned peekDigit() const { return static_cast<unsigned char>(peek()) - unsigned{'0'}; }
    void advance() { ++position_; }
    std::size_t position() const { return position_; }

    // A + or - taken: whether it was a minus.
    std::optional<bool> takeSign() {
        const char c = peek();
        if (c != '+' && c != '-') return std::nullopt;
        advance();
        return c == '-';
    }

    // The next eight characters, when all are digits, as one number.
    bool takeEightDigits(std::uint32_t& value) {
        if (text_.size() - position_ < 8) return false;
        const std::uint64_t bytes = loadLittleEndian(text_.data() + position_);
        if (!areEightDigits(bytes)) return false;
        value = eightDigitsValue(bytes);
        position_ += 8;
        return true;
    }

  private:
    // Eight characters with the first in the lowest byte: one load on a
    // little-endian CPU, a load and a byte swap on a big-endian one (s390x).
    static std::uint64_t loadLittleEndian(const char* characters) {
        std::uint64_t bytes;
        std::memcpy(&bytes, characters, sizeof bytes);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        bytes = __builtin_bswap64(bytes);
#else
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a CPU of one byte order");
#endif
        return bytes;
    }

    static constexpr std::uint64_t eachByte(std::uint8_t byte) {
        return 0x0101010101010101u * byte;
    }
    // A byte is a digit when its high half is 3 and adding 6 keeps it 3.
    static bool areEightDigits(std::uint64_t bytes) {
        const std::uint64_t highHalves = bytes & eachByte(0xF0);
        const std::uint64_t carried = (bytes + eachByte(0x06)) & eachByte(0xF0);
        return (highHalves | (carried >> 4)) == eachByte(0x33);
    }
    // Neighbouring digits into pairs, then pairs into fours, then the two fours.
    static std::uint32_t eightDigitsValue(std::uint64_t bytes) {
        bytes -= eachByte('0');
        bytes = bytes * 10 + (bytes >> 8);
        constexpr std::uint64_t pairMask = 0x000000FF000000FFu;
        constexpr std::uint64_t outerFactors = 100 + (std::uint64_t{1000000} << 32);
        constexpr std::uint64_t innerFactors = 1 + (std::uint64_t{10000} << 32);
        return static_cast<std::uint32_t>(
            ((bytes & pairMask) * outerFactors + ((bytes >> 16) & pairMask) * innerFactors) >> 32);
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

}  // namespace tasvenko
