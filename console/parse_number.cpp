#include "console/parse_number.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "console/decimal_to_double.hpp"
#include "console/error_stop.hpp"

namespace tasvenko {
namespace {

constexpr int keptDigitCount = 19;
constexpr int largestTypedExponent = 32767;
// Beyond these every 19-digit mantissa is zero or overflows anyway.
constexpr long long smallestDecimalExponent = -346;
constexpr long long largestDecimalExponent = 314;
constexpr int currencyDecimals = 4;

bool isLeadingBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool isInnerBlank(char c) {
    return isLeadingBlank(c) || c == '\r';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "eight digits are loaded little-endian");

// Reads the text from a position on; past the end it sees a NUL, which fits no rule.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    char peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }
    unsigned peekDigit() const { return static_cast<unsigned char>(peek()) - unsigned{'0'}; }
    void advance() { ++position_; }
    std::size_t position() const { return position_; }
    void skipLeadingBlanks() {
        while (isLeadingBlank(peek())) advance();
    }
    void skipInnerBlanks() {
        while (isInnerBlank(peek())) advance();
    }
    std::optional<bool> takeSign() {
        const char c = peek();
        if (c != '+' && c != '-') return std::nullopt;
        advance();
        return c == '-';
    }
    // Eight digits in a row as one number (the first character in the lowest
    // byte of a little-endian load), read in one step: most entries
    // with many digits have no blanks between them.
    bool takeEightDigits(std::uint32_t& value) {
        if (text_.size() - position_ < 8) return false;
        std::uint64_t bytes;
        std::memcpy(&bytes, text_.data() + position_, sizeof bytes);
        if (!areEightDigits(bytes)) return false;
        value = eightDigitsValue(bytes);
        position_ += 8;
        return true;
    }

  private:
    static constexpr std::uint64_t eachByte(std::uint8_t byte) {
        return 0x0101010101010101u * byte;
    }
    static bool areEightDigits(std::uint64_t bytes) {
        // A byte is a digit when its high half is 3 and adding 6 keeps it 3.
        const std::uint64_t highHalves = bytes & eachByte(0xF0);
        const std::uint64_t carried = (bytes + eachByte(0x06)) & eachByte(0xF0);
        return (highHalves | (carried >> 4)) == eachByte(0x33);
    }
    // Combines neighbouring digits into pairs, then pairs into fours, then the
    // two fours; the first character is the lowest byte.
    static std::uint32_t eightDigitsValue(std::uint64_t bytes) {
        bytes -= eachByte('0');
        bytes = bytes * 10 + (bytes >> 8);
        constexpr std::uint64_t pairMask = 0x000000FF000000FFu;
        constexpr std::uint64_t outerFactor = 100 + (std::uint64_t{1000000} << 32);
        constexpr std::uint64_t innerFactor = 1 + (std::uint64_t{10000} << 32);
        return static_cast<std::uint32_t>(
            ((bytes & pairMask) * outerFactor + ((bytes >> 16) & pairMask) * innerFactor) >> 32);
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

struct DecimalNumber {
    bool negative = false;
    std::uint64_t digits = 0;  // the first 19 significant digits
    int keptDigits = 0;
    bool droppedDigits = false;
    bool point = false;
    long long fractionDigits = 0;  // typed after the point, zeros included
    bool exponentLetter = false;
    long long digitScale = 0;  // power of ten that places the kept digits
    long long typedExponent = 0;

    int decimalExponent() const {
        return static_cast<int>(std::clamp(digitScale + typedExponent, smallestDecimalExponent,
                                           largestDecimalExponent));
    }
};

void readExponent(Reader& reader, DecimalNumber& number) {
    const char letter = reader.peek();
    if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return;
    reader.advance();
    number.exponentLetter = true;
    reader.skipInnerBlanks();
    const bool negative = reader.takeSign().value_or(false);
    long long magnitude = 0;
    for (reader.skipInnerBlanks(); isDigit(reader.peek()); reader.skipInnerBlanks()) {
        magnitude =
            std::min<long long>(magnitude * 10 + (reader.peek() - '0'), largestTypedExponent);
        reader.advance();
    }
    number.typedExponent = negative ? -magnitude : magnitude;
}

// The mantissa's state lives in locals here: this loop is where the time goes.
DecimalNumber readDecimal(Reader& reader) {
    DecimalNumber number;
    reader.skipInnerBlanks();
    number.negative = reader.takeSign().value_or(false);
    std::uint64_t digits = 0;
    int kept = 0;
    long long fractionDigits = 0;
    long long scale = 0;
    bool point = false;
    bool dropped = false;
    for (;;) {
        const char c = reader.peek();
        if (isDigit(c)) {
            // A run of digits: eight at a time while they are all kept, then
            // one at a time up to the 19th, then those that are dropped.
            const std::size_t runStart = reader.position();
            std::uint32_t eight;
            while (kept + 8 <= keptDigitCount && (digits != 0 || reader.peek() != '0') &&
                   reader.takeEightDigits(eight)) {
                digits = digits * 100000000 + eight;
                kept += 8;
            }
            for (unsigned digit; kept < keptDigitCount && (digit = reader.peekDigit()) < 10;
                 reader.advance()) {
                digits = digits * 10 + digit;
                kept += digits != 0;  // leading zeros are not kept
            }
            const std::size_t keptEnd = reader.position();
            while (reader.peekDigit() < 10) reader.advance();
            const auto read = static_cast<long long>(reader.position() - runStart);
            const auto droppedHere = static_cast<long long>(reader.position() - keptEnd);
            dropped = dropped || droppedHere != 0;
            // Digits after the point move it, except dropped ones; dropped digits
            // before the point still count for the size of the number.
            if (point) {
                fractionDigits += read;
                scale -= read - droppedHere;
            } else {
                scale += droppedHere;
            }
        } else if (c == '.' && !point) {
            point = true;
            reader.advance();
        } else if (isInnerBlank(c)) {
            reader.advance();
        } else {
            break;
        }
    }
    number.digits = digits;
    number.keptDigits = kept;
    number.droppedDigits = dropped;
    number.point = point;
    number.fractionDigits = fractionDigits;
    number.digitScale = scale;
    readExponent(reader, number);
    reader.skipInnerBlanks();
    return number;
}

// Entries are short; a count beyond 32 bits stops at the largest one.
std::uint32_t lengthOf(const Reader& reader) {
    return static_cast<std::uint32_t>(
        std::min<std::size_t>(reader.position(), std::numeric_limits<std::uint32_t>::max()));
}

bool isWithin(double value, double smallest, double largest) {
    return value >= smallest && value <= largest;
}

constexpr double smallestLong = std::numeric_limits<std::int32_t>::min();
constexpr double largestLong = std::numeric_limits<std::int32_t>::max();
constexpr double smallestShort = std::numeric_limits<std::int16_t>::min();
constexpr double largestShort = std::numeric_limits<std::int16_t>::max();

// The number times 10 000 must be a signed 64-bit integer.
bool fitsCurrency(const DecimalNumber& number) {
    if (number.exponentLetter || number.fractionDigits > currencyDecimals || number.droppedDigits) {
        return false;
    }
    __extension__ typedef unsigned __int128 Wide;
    Wide scaled = number.digits;
    for (int i = number.fractionDigits; i < currencyDecimals; ++i) scaled *= 10;
    const Wide limit = Wide{std::numeric_limits<std::int64_t>::max()} + (number.negative ? 1 : 0);
    return scaled <= limit;
}

NumberScan scanDecimal(Reader& reader) {
    const DecimalNumber number = readDecimal(reader);
    double value = 0.0;  // all zeros or no digit at all, whatever the sign: +0
    bool overflow = false;
    if (number.keptDigits != 0) {
        const RoundedDecimal rounded = decimalToDouble(number.digits, number.decimalExponent());
        overflow = rounded.overflow;
        if (!overflow) value = number.negative ? -rounded.magnitude : rounded.magnitude;
    }
    const bool integerForm = !number.point && !number.exponentLetter && !overflow;

    NumberScan scan;
    bool suffixAccepted = true;
    switch (reader.peek()) {
        case '!':
        case '#': break;
        case '&': suffixAccepted = integerForm && isWithin(value, smallestLong, largestLong); break;
        case '%':
            suffixAccepted = integerForm && isWithin(value, smallestShort, largestShort);
            break;
        case '@': suffixAccepted = fitsCurrency(number); break;
        default:
            scan.length = lengthOf(reader);
            scan.status = overflow ? NumberStatus::overflow : NumberStatus::ok;
            scan.value = value;
            return scan;
    }
    reader.advance();
    scan.length = lengthOf(reader);
    if (!suffixAccepted) {
        scan.status = NumberStatus::typeMismatch;
    } else if (overflow) {
        scan.status = NumberStatus::overflow;
    } else {
        scan.value = value;
    }
    return scan;
}

int radixDigit(char c, unsigned base) {
    int digit = 16;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    return static_cast<unsigned>(digit) < base ? digit : -1;
}

// A value of 0 to 65535 reads as a signed 16-bit number, anything else as the
// signed 32-bit number of its lowest 32 bits.
double foldRadixValue(long long value) {
    constexpr long long shortRange = 65536;
    if (value >= 0 && value < shortRange)
        return double(value >= shortRange / 2 ? value - shortRange : value);
    return double(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

NumberScan scanRadix(Reader& reader) {
    reader.advance();  // the ampersand
    unsigned base = 8;
    const char marker = reader.peek();
    if (marker == 'H' || marker == 'h') base = 16;
    if (base == 16 || marker == 'O' || marker == 'o') reader.advance();
    const bool negative = reader.takeSign().value_or(false);
    // Digits beyond 32 bits wrap around: the value stays finite and nothing stops.
    std::uint32_t digits = 0;
    for (int digit; (digit = radixDigit(reader.peek(), base)) >= 0; reader.advance()) {
        digits = digits * base + static_cast<std::uint32_t>(digit);
    }
    const long long signedDigits = negative ? -static_cast<long long>(digits) : digits;

    NumberScan scan;
    scan.value = foldRadixValue(signedDigits);
    switch (reader.peek()) {
        case '&':  // keeps the 32-bit value without the 16-bit folding
            scan.value = double(signedDigits);
            if (!isWithin(scan.value, smallestLong, largestLong)) {
                scan.status = NumberStatus::typeMismatch;
                scan.value = 0.0;
            }
            break;
        case '%':
            if (!isWithin(scan.value, smallestShort, largestShort)) {
                scan.status = NumberStatus::typeMismatch;
                scan.value = 0.0;
            }
            break;
        case '@':  // a radix value is whole and far inside the currency range: accepted
        case '!':
        case '#': break;
        default: scan.length = lengthOf(reader); return scan;
    }
    reader.advance();
    scan.length = lengthOf(reader);
    return scan;
}

}  // namespace

NumberScan scanNumber(std::string_view text) {
    Reader reader(text);
    reader.skipLeadingBlanks();
    return reader.peek() == '&' ? scanRadix(reader) : scanDecimal(reader);
}

double parseNumber(std::string_view text) {
    const NumberScan result = scanNumber(text);
    switch (result.status) {
        case NumberStatus::overflow: stopWithError(failure::overflow);
        case NumberStatus::typeMismatch: stopWithError(failure::typeMismatch);
        case NumberStatus::ok: break;
    }
    return result.value;
}

}  // namespace tasvenko
