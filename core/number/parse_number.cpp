#include "core/number/parse_number.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/number/decimal_to_double.hpp"
#include "core/number/text_reader.hpp"
#include "core/number/uint128.hpp"
#include "core/text/program_stop.hpp"
#include "core/text/text.hpp"

namespace tasvenko {
namespace {

constexpr int keptDigitCount = 19;
constexpr int largestTypedExponent = 32767;
// Beyond these every 19-digit mantissa is zero or overflows anyway.
constexpr long long smallestDecimalExponent = -346;
constexpr long long largestDecimalExponent = 314;
constexpr int currencyDecimals = 4;

bool isInnerBlank(char c) {
    return isLeadingBlank(c) || c == '\r';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isExponentLetter(char c) {
    return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

void skipLeadingBlanks(TextReader& reader) {
    while (isLeadingBlank(reader.peek())) reader.advance();
}
void skipInnerBlanks(TextReader& reader) {
    while (isInnerBlank(reader.peek())) reader.advance();
}

struct DecimalNumber {
    bool negative = false;
    std::uint64_t digits = 0;  // the first 19 significant digits: 0 for all zeros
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

void readExponent(TextReader& reader, DecimalNumber& number) {
    if (!isExponentLetter(reader.peek())) return;
    reader.advance();
    number.exponentLetter = true;
    skipInnerBlanks(reader);
    const bool negative = reader.takeSign().value_or(false);
    long long magnitude = 0;
    for (skipInnerBlanks(reader); isDigit(reader.peek()); skipInnerBlanks(reader)) {
        magnitude = std::min<long long>(magnitude * 10 + reader.peekDigit(), largestTypedExponent);
        reader.advance();
    }
    number.typedExponent = negative ? -magnitude : magnitude;
}

void takeMantissaDigit(DecimalNumber& number, int& kept, unsigned digit) {
    if (number.point) ++number.fractionDigits;
    if (kept == keptDigitCount) {
        number.droppedDigits = true;
        if (!number.point) ++number.digitScale;  // still counts for the size of the number
        return;
    }
    number.digits = number.digits * 10 + digit;
    if (number.digits != 0) ++kept;  // leading zeros are not kept
    if (number.point) --number.digitScale;
}

// The full rules: blanks anywhere, any number of digits. Out of line, so that
// it does not crowd the plain reading that nearly every entry takes.
[[gnu::noinline]] DecimalNumber readDecimal(TextReader& reader) {
    DecimalNumber number;
    skipInnerBlanks(reader);
    number.negative = reader.takeSign().value_or(false);
    int kept = 0;
    for (;; reader.advance()) {
        const char c = reader.peek();
        if (isDigit(c)) {
            takeMantissaDigit(number, kept, reader.peekDigit());
        } else if (c == '.' && !number.point) {
            number.point = true;
        } else if (!isInnerBlank(c)) {
            break;
        }
    }
    readExponent(reader, number);
    skipInnerBlanks(reader);
    return number;
}

// Entries are short; a count beyond 32 bits stops at the largest one.
std::uint32_t lengthOf(const TextReader& reader) {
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
    UInt128 scaled = number.digits;
    for (long long i = number.fractionDigits; i < currencyDecimals; ++i) scaled *= 10;
    const UInt128 limit =
        UInt128{std::numeric_limits<std::int64_t>::max()} + (number.negative ? 1 : 0);
    return scaled <= limit;
}

// The usual entry, read in one pass: [sign] digits [point digits] [exponent]
// without blanks and with at most 19 significant digits. Gives false, and reads nothing,
// when a blank or a 20th digit needs the full rules of readDecimal.
bool readPlainDecimal(TextReader& reader, DecimalNumber& number) {
    TextReader plain = reader;
    std::uint64_t digits = 0;
    long long count = 0;  // significant digits
    const auto readRun = [&plain, &digits, &count] {
        const long long start = count;
        for (std::uint32_t eight; count <= keptDigitCount && plain.takeEightDigits(eight);) {
            digits = digits * 100000000 + eight;  // wraps only when there are too many digits
            count += 8;
        }
        for (unsigned digit; (digit = plain.peekDigit()) < 10; plain.advance()) {
            digits = digits * 10 + digit;
            ++count;
        }
        return count - start;
    };
    number.negative = plain.takeSign().value_or(false);
    while (plain.peek() == '0') plain.advance();  // leading zeros count for nothing
    readRun();
    if (plain.peek() == '.') {
        plain.advance();
        number.point = true;
        long long leadingZeros = 0;  // not significant, but they move the point
        if (digits == 0) {
            for (; plain.peek() == '0'; plain.advance()) ++leadingZeros;
        }
        number.fractionDigits = leadingZeros + readRun();
        number.digitScale = -number.fractionDigits;
    }
    if (count > keptDigitCount) return false;
    if (isExponentLetter(plain.peek())) {
        plain.advance();
        number.exponentLetter = true;
        const bool negative = plain.takeSign().value_or(false);
        long long magnitude = 0;
        for (unsigned digit; (digit = plain.peekDigit()) < 10; plain.advance()) {
            magnitude = std::min<long long>(magnitude * 10 + digit, largestTypedExponent);
        }
        number.typedExponent = negative ? -magnitude : magnitude;
    }
    if (isInnerBlank(plain.peek())) return false;
    number.digits = digits;
    reader = plain;
    return true;
}

NumberScan scanDecimal(TextReader& reader) {
    DecimalNumber number;
    if (!readPlainDecimal(reader, number)) number = readDecimal(reader);
    double value = 0.0;  // all zeros or no digit at all, whatever the sign: +0
    bool overflow = false;
    if (number.digits != 0) {  // the kept digits begin with a non-zero one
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
    if (value >= 0 && value < shortRange) {
        return double(value >= shortRange / 2 ? value - shortRange : value);
    }
    return double(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

NumberScan scanRadix(TextReader& reader) {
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
    TextReader reader(text);
    skipLeadingBlanks(reader);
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
