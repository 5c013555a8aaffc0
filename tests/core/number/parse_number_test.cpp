/*
 * Checks the conversion of number text to doubles against tables of expected results and against
 * the C library. The tables go through parseNumber, with outcomeOf turning either a returned value
 * or a raised stop into data that expectOutcomes compares. The random tests call scanNumber, which
 * reports overflow as a status instead of a stop, and compare it with strtod. One more test sets
 * the two digit-and-exponent conversions against the same oracle, and the last one checks how many
 * bytes a scan consumes. Values are compared by their bits, and the random generators have fixed
 * seeds.
 */
#include "core/number/parse_number.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "core/number/decimal_to_double.hpp"
#include "core/text/program_stop.hpp"
#include "support/hex_bytes.hpp"
#include "support/run_until_stop.hpp"

namespace tasvenko {
namespace {

using testing::hexBytes;
using testing::runUntilStop;

// Comparing bits tells +0 from -0, which == treats as equal, and shows a difference of one unit in
// the last place.
std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// What parseNumber did: a value, or the message of the stop it raised.
struct Outcome {
    // Stays empty when parseNumber raises a stop, because the assignment in outcomeOf is then
    // never reached.
    std::optional<double> value;
    std::string stop;
};

// Runs parseNumber inside runUntilStop, so that a stop comes back as its message and the test goes
// on. A message equal to breakText fails the test, since no row expects it.
Outcome outcomeOf(const std::string& text) {
    Outcome outcome;
    outcome.stop = runUntilStop([&] { outcome.value = parseNumber(text); });
    EXPECT_NE(outcome.stop, breakText);
    return outcome;
}

struct Case {
    std::string text;
    double value;           // compared bit for bit, so the sign of a zero counts
    const char* stop = "";  // the stop's message instead of a value
};

constexpr double largest = std::numeric_limits<double>::max();
constexpr double smallestSubnormal = std::numeric_limits<double>::denorm_min();

// Checks the rows in order. A wrong value or message is recorded and the loop goes on, but a row
// that stops where a value was expected ends the table, because the ASSERT returns from this
// helper.
void expectOutcomes(const std::vector<Case>& cases) {
    for (const Case& row : cases) {
        // The texts hold tabs, carriage returns and line feeds that a plain message would not
        // show, hence the bytes in hexadecimal as well.
        SCOPED_TRACE("text \"" + row.text + "\" bytes " + hexBytes(row.text));
        const Outcome outcome = outcomeOf(row.text);
        // A non-empty message marks a row that must stop; its value field is then ignored, which
        // is why such rows carry a 0.
        if (*row.stop != '\0') {
            EXPECT_FALSE(outcome.value) << "value " << outcome.value.value_or(0.0);
            EXPECT_EQ(outcome.stop, row.stop);
        } else {
            // Must be an ASSERT: the next line dereferences the value.
            ASSERT_TRUE(outcome.value) << "stopped with " << outcome.stop;
            EXPECT_EQ(bitsOf(*outcome.value), bitsOf(row.value))
                << std::hexfloat << *outcome.value << " instead of " << row.value;
        }
    }
}

constexpr const char* overflow = "Overflow";
constexpr const char* typeMismatch = "Type mismatch";

// Reading ends at the first character that does not fit, and what came before counts: "12.5.7"
// gives 12.5 and "2e" gives 2. Text without a usable number is 0, not a stop. Radix numbers of up
// to 16 bits read as signed, so &HFFFF is -1, while the suffix in &HFFFF& makes it 65535.
TEST(ParseNumber, ReadsTheDocumentedExamples) {
    expectOutcomes({
        {"42", 42},
        {"  3.75", 3.75},
        {"1 000", 1000},
        {"- 2.5", -2.5},
        {"+.5", 0.5},
        {"12.5.7", 12.5},
        {"1.5e3", 1500},
        {"1.5 D -2", 0.015},
        {"2e", 2},
        {"7 volts", 7},
        {"3x4", 3},
        {"", 0},
        {"abc", 0},
        {".", 0},
        {"-", 0},
        {"-0", 0},
        {"1.7976931348623158e308", largest},
        {"1.7976931348623159e308", 0, overflow},
        {"1e400", 0, overflow},
        {"1e-400", 0},
        {"&H1F", 31},
        {"&h1f", 31},
        {"&HFFFF", -1},
        {"&HFFFF&", 65535},
        {"&H10000", 65536},
        {"&O777", 511},
        {"&777", 511},
        {"&9", 0},
        {"&H", 0},
        {"&HG", 0},
        {"&H-", 0},
        {"-&H10", 0},
        {"5%", 5},
        {"5!", 5},
        {"2.5%", 0, typeMismatch},
        {"40000%", 0, typeMismatch},
        {"1e2@", 0, typeMismatch},
        {"2.5@", 2.5},
    });
}

// Two rows need working out. In 123456789012345678901234 the first 19 digits are kept and the
// other five become a power of ten, giving 1234567890123456789e5. In "0.", 400 zeros and "1e400"
// the digit 1 stands at decimal place 401, so its exponent is -401 + 400 = -1 and the result is
// 0.1; clamping before both parts are added up would spoil it.
TEST(ParseNumber, DecimalRules) {
    expectOutcomes({
        // Leading spaces, tabs and line feeds; inside, carriage returns as well.
        {"\t\n 8", 8},
        {"1\t2\r3\n4", 1234},
        {"\r5", 5},
        {"- \r 1 . 5 e \t - 1", -0.15},
        // Signs: one in front, and one in the exponent; any other ends the number.
        {"+-5", 0},
        {"1.5-3", 1.5},
        {"1e+-2", 1},
        {"1E+2", 100},
        {"1d2", 100},
        {"1D-2", 0.01},
        {"2e-", 2},
        {"1.5.e3", 1.5},
        {"1e2.5", 100},
        {"1e2e3", 100},
        // Exponents above 32767 count as 32767; the final exponent does not wrap.
        {"1e99999999999", 0, overflow},
        {"1e-99999999999", 0},
        {"0.00001e32767", 0, overflow},
        {"100000e-32767", 0},
        // All-zero mantissas are +0 whatever the sign; underflow keeps the sign.
        {"-0e5", 0},
        {"-000.000e-7", 0},
        {"0e99999", 0},
        {"-1e-400", -0.0},
        {"-2.4703282292062327e-324", -0.0},
        {"-4.9406564584124654e-324", -smallestSubnormal},
        // Leading zeros are not significant; digits past the 19th are cut off
        // without rounding, and those before the point still count for the size.
        {"0000000000000000000000000000042", 42},
        {"0.000000000000000000000000001", 1e-27},
        {"9007199254740993.0001", 0x1p53},
        {"123456789012345678901234", 1234567890123456789e5},
        {"2.47032822920623272088e-324", 0},
        {"-" + std::string(400, '9'), 0, overflow},
        {"0." + std::string(400, '0') + "1e400", 1e-1},
        // A radix marker only counts at the very start.
        {"\t\n&H10", 16},
        {"\r&H10", 0},
        {"+&H10", 0},
    });
}

// Without a typed sign, a value from &H8000 to &HFFFF has 65536 taken off: &H8000 is 32768 - 65536
// = -32768. A typed minus negates the plain digits instead, so &H-FFFF is -65535 and not 1. Longer
// numbers keep their low 32 bits, read as signed: &H1FFFFFFFF leaves FFFFFFFF, which is -1, and
// &H100000010 leaves 10, which is 16.
TEST(ParseNumber, RadixRules) {
    expectOutcomes({
        {"&H8000", -32768},
        {"&H7FFF", 32767},
        {"&O177777", -1},
        {"&o17", 15},
        {"&HFFFFFFFF", -1},
        {"&H80000000", -2147483648.0},
        {"&H-1", -1},
        {"&H-FFFF", -65535},
        {"&H-0", 0},
        {"&-7", -7},
        {"&+17", 15},
        {"&H 1F", 0},
        {"&H1 F", 1},
        {"&H1F.5", 31},
        {"&8", 0},
        // Beyond 32 bits the digits wrap around and the value stays finite.
        {"&H1FFFFFFFF", -1},
        {"&H100000010", 16},
        {"&H" + std::string(300, 'F'), -1},
    });
}

// The suffixes % and & take whole numbers in the signed 16-bit and 32-bit ranges, and a point or
// an exponent is refused even if the value is whole, as in "5.%" and "1e0%". The suffix @ allows
// four written decimals, so "1.23450@" fails although its last digit is zero. Its limit
// 922337203685477.5807 is 2^63 - 1 divided by 10000. With & a radix number is not wrapped at 32
// bits: &H80000000& is 2147483648, one too many, while the form with a minus just fits.
TEST(ParseNumber, TypeSuffixes) {
    expectOutcomes({
        {"5#", 5},
        {"5.5!", 5.5},
        {"5 %", 5},
        {"5 \t&", 5},
        {"32767%", 32767},
        {"-32768%", -32768},
        {"32768%", 0, typeMismatch},
        {"-32769%", 0, typeMismatch},
        {"5.%", 0, typeMismatch},
        {"1e0%", 0, typeMismatch},
        {"2147483647&", 2147483647},
        {"-2147483648&", -2147483648.0},
        {"2147483648&", 0, typeMismatch},
        {"1.0&", 0, typeMismatch},
        {"-&", 0},
        {"1.2345@", 1.2345},
        {"1.23456@", 0, typeMismatch},
        {"1.23450@", 0, typeMismatch},
        {"0.0001@", 0.0001},
        {"922337203685477.5807@", 922337203685477.5807},
        {"922337203685477.5808@", 0, typeMismatch},
        {"-922337203685477.5808@", -922337203685477.5808},
        {"-922337203685477.5809@", 0, typeMismatch},
        {"99999999999999999999@", 0, typeMismatch},
        // The suffix is checked before the size.
        {"1e400@", 0, typeMismatch},
        {"1e400%", 0, typeMismatch},
        {"1" + std::string(400, '0') + "&", 0, typeMismatch},
        {"1e400!", 0, overflow},
        {"1e400#", 0, overflow},
        {"1" + std::string(400, '0'), 0, overflow},
        // After a radix number: right behind the digits only.
        {"&H80000000&", 0, typeMismatch},
        {"&H-80000000&", -2147483648.0},
        {"&H7FFFFFFF&", 2147483647},
        {"&HFFFF&", 65535},
        {"&HFFFF%", -1},
        {"&H10000%", 0, typeMismatch},
        {"&H-8000%", -32768},
        {"&H-8001%", 0, typeMismatch},
        {"&O17 %", 15},
        {"&H10!", 16},
        {"&HFFFF@", -1},
        {"&H10#", 16},
    });
}

// For example, 9007199254740993 is 2^53 + 1, halfway between 2^53 and 2^53 + 2, and goes to 2^53,
// whose significand is even. 9007199254740995 is 2^53 + 3 and goes up to 2^53 + 4 for the same
// reason. With the digits 9007199254740993001e-3 the value lies just above the first tie, so it
// must go up to 2^53 + 2.
TEST(ParseNumber, RoundsHardCasesCorrectly) {
    expectOutcomes({
        // Halfway between two doubles: ties go to the even neighbour.
        {"9007199254740993", 0x1p53},
        {"9007199254740995", 0x1.0000000000002p+53},
        {"4503599627370496.5", 0x1p52},
        {"4503599627370497.5", 0x1.0000000000002p+52},
        {"2251799813685248.25", 0x1p51},
        {"2251799813685248.75", 0x1.0000000000002p+51},
        {"1125899906842624.125", 0x1p50},
        {"562949953421312.0625", 0x1p49},
        {"1e23", 0x1.52d02c7e14af6p+76},
        // 19 digits just around a tie.
        {"9007199254740993000e-3", 0x1p53},
        {"9007199254740993001e-3", 0x1.0000000000001p+53},
        {"9007199254740992999e-3", 0x1p53},
        {"1e22", 0x1.0f0cf064dd592p+73},
        // Exact digits and power of ten whose one product or quotient, rounded
        // to 64 bits first and then to 53 (as the x87 unit does), misses the
        // nearest double.
        {"1352971350213606e-6", 0x1.4292d158dabb9p+30},
        {"7328569107221588e11", 0x1.2f1a3e5e3f0bbp+89},
        {"5052413470125851e10", 0x1.4e5736a475c2fp+85},
        {"9007199254740992e22", 0x1.0f0cf064dd592p+126},
        // The overflow boundary 2^1024 - 2^970 = 1.797693134862315807937...e308.
        {"1.7976931348623157e308", largest},
        {"1797693134862315807e290", largest},
        {"1797693134862315808e290", 0, overflow},
        {"-1.7976931348623158e308", -largest},
        {"-1.7976931348623159e308", 0, overflow},
        {"8.98846567431158e307", 0x1p1023},
        // The subnormal range and the underflow to zero.
        {"4.9406564584124654e-324", smallestSubnormal},
        {"2.4703282292062327e-324", 0},
        {"2.4703282292062328e-324", smallestSubnormal},
        {"2.470328229206232721e-324", smallestSubnormal},
        {"2.2250738585072011e-308", 0x0.fffffffffffffp-1022},
        {"2.2250738585072012e-308", 0x1p-1022},
        {"2.2250738585072014e-308", 0x1p-1022},
        {"9999999999999999999e-343", 0},
        {"9999999999999999999e-342", 0x0.0000000000002p-1022},
        {"1e-323", 0x0.0000000000002p-1022},
    });
}

// The oracle: the C library's correctly rounded conversion of the same digits.
std::optional<double> oracle(const std::string& text) {
    // The end pointer is not asked for, so callers must pass text that strtod reads as a whole: no
    // blanks inside, and e as the exponent letter. A value too large comes back as infinity and
    // turns into an empty result.
    const double value = std::strtod(text.c_str(), nullptr);
    if (std::isinf(value)) return std::nullopt;
    return value;
}

// Takes two texts because the scanned one may hold blanks, surplus digits or a signed zero that
// strtod would read differently; oracleText is the plain form of the same number. An ASSERT here
// leaves this helper and not the test, so callers look at HasFatalFailure after the call.
void expectSameAsOracle(const std::string& text, const std::string& oracleText) {
    const NumberScan scan = scanNumber(text);
    const std::optional<double> expected = oracle(oracleText);
    if (!expected) {
        EXPECT_EQ(scan.status, NumberStatus::overflow) << text;
    } else {
        ASSERT_EQ(scan.status, NumberStatus::ok) << text;
        ASSERT_EQ(bitsOf(scan.value), bitsOf(*expected))
            << text << ": " << std::hexfloat << scan.value << " instead of " << *expected;
    }
}

// The digits may begin with zeros or be nothing but zeros; callers that need a significant first
// digit must supply it themselves.
std::string randomDigits(std::mt19937_64& random, int count) {
    std::uniform_int_distribution<int> digit(0, 9);
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + digit(random));
    return digits;
}

TEST(ParseNumber, MatchesCorrectRoundingOnRandomNumbers) {
    std::mt19937_64 random(20261223);
    // At most 19 digits, so none is cut off and strtod may be given the same digits.
    std::uniform_int_distribution<int> digitCount(1, 19);
    // Wide enough to pass both ends of the double range: 1e-370 underflows to zero and 1e330
    // overflows.
    std::uniform_int_distribution<int> exponent(-370, 330);
    for (int i = 0; i < 300000; ++i) {
        const int count = digitCount(random);
        std::string text = randomDigits(random, count);
        // Places 0 to count put the point before, between or after the digits, and count + 1 means
        // no point. With three digits the draw is 0 to 4, and 4 leaves them whole.
        const int point = std::uniform_int_distribution<int>(0, count + 1)(random);
        if (point <= count) text.insert(static_cast<std::size_t>(point), ".");
        text += "e" + std::to_string(exponent(random));
        // A mantissa of zeros reads as +0 even with a minus sign.
        const bool zero = text.find_first_of("123456789") > text.find('e');
        if (i % 2 == 1) text = "-" + text;
        // For "-0" strtod returns -0, but the scan must give +0, so zeros are compared with a
        // plain "0".
        const std::string oracleText = zero ? "0" : text;
        // Every third number with a blank inside, which the plain reading leaves to the full rules.
        if (i % 3 == 0) {
            // The upper bound is the size itself, so the blank may also land behind the last
            // character.
            const auto at = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
            // For multiples of 3, i % 4 runs through 0, 3, 2, 1, so all four kinds of blank come
            // up.
            text.insert(at, 1, " \t\r\n"[i % 4]);
        }
        expectSameAsOracle(text, oracleText);
        if (HasFatalFailure()) return;
    }
}

// The expected value comes from the first 19 digits alone, which shows that the rest is cut off
// and not rounded in. With strtod on the full text, numbers close to a tie could differ.
TEST(ParseNumber, CutsLongMantissasBeforeRounding) {
    std::mt19937_64 random(1224);
    std::uniform_int_distribution<int> digitCount(20, 40);
    std::uniform_int_distribution<int> exponent(-360, 300);
    for (int i = 0; i < 20000; ++i) {
        const int count = digitCount(random);
        // The first digit is 1 to 9, because leading zeros are not significant and would shift
        // which 19 digits are kept.
        const std::string digits = std::to_string(i % 9 + 1) + randomDigits(random, count - 1);
        const int typed = exponent(random);
        // Each digit dropped raises the exponent by one: 22 digits with e5 become the first 19
        // with e8.
        const std::string kept = digits.substr(0, 19) + "e" + std::to_string(typed + count - 19);
        expectSameAsOracle(digits + "e" + std::to_string(typed), kept);
        if (HasFatalFailure()) return;
    }
}

// Ties written with a point and trailing zeros reach the exact comparison.
TEST(ParseNumber, RoundsTiesToEven) {
    std::mt19937_64 random(25);
    for (int i = 0; i < 20000; ++i) {
        // From 2^49 up, half the distance between neighbouring doubles is at least 2^-4 = 0.0625,
        // so a tie has no more than four decimals.
        const int binaryExponent = std::uniform_int_distribution<int>(49, 56)(random);
        // The upper 52 random bits become the fraction, so the value is an exact double between
        // 2^binaryExponent and twice that.
        const double low =
            std::ldexp(1.0 + std::ldexp(double(random() >> 12), -52), binaryExponent);
        // The midpoint needs 54 significant bits, one more than a double has, so the sum is formed
        // in long double.
        const long double tie = (static_cast<long double>(low) + std::nextafter(low, 1e300)) / 2;
        char text[64];
        std::snprintf(text, sizeof text, "%.4Lf", tie);
        std::string trimmed(text);
        while (trimmed.size() > 20) trimmed.pop_back();  // 19 digits and the point
        // Both sides read the same trimmed text, so the comparison holds whatever digits were cut.
        expectSameAsOracle(trimmed, trimmed);
        if (HasFatalFailure()) return;
    }
}

// Calls both conversions with the same digits and exponent, without a scan in between, so that a
// difference points to the conversion itself and not to the reading of the text.
TEST(DecimalToDouble, TextRouteAgreesEverywhere) {
    std::mt19937_64 random(26);
    std::uniform_int_distribution<int> exponent(-346, 314);
    for (int i = 0; i < 100000; ++i) {
        const int count = std::uniform_int_distribution<int>(1, 19)(random);
        // Nineteen digits stay below 10^19, and 2^64 is about 1.8 * 10^19, so stoull cannot go out
        // of range. Zero can occur as well.
        const std::uint64_t digits = std::stoull(randomDigits(random, count));
        const int exponent10 = exponent(random);
        const RoundedDecimal fast = decimalToDouble(digits, exponent10);
        const RoundedDecimal byText = decimalToDoubleByText(digits, exponent10);
        const std::optional<double> expected =
            oracle(std::to_string(digits) + "e" + std::to_string(exponent10));
        SCOPED_TRACE(std::to_string(digits) + "e" + std::to_string(exponent10));
        ASSERT_EQ(fast.overflow, !expected);
        ASSERT_EQ(byText.overflow, !expected);
        // On overflow there is no finite value to compare, so the flags checked above are the
        // whole result.
        if (expected) {
            ASSERT_EQ(bitsOf(fast.magnitude), bitsOf(*expected));
            ASSERT_EQ(bitsOf(byText.magnitude), bitsOf(*expected));
        }
    }
}

// Blanks in front and behind count as read: "  42 volts" gives 2 + 2 + 1 = 5. A letter e without
// digits still counts, and so does the blank after it, so "2e x" gives 3. Behind radix digits a
// blank ends the scan, so "&H1F !" gives 4 and the suffix is not reached, while "&H1F!" gives 5.
TEST(ScanNumber, ReportsTheBytesItRead) {
    struct Row {
        const char* text;
        std::size_t length;
    };
    const Row rows[] = {
        {"", 0},      {"  42 volts", 5}, {"1 000 ", 6}, {"12.5.7", 4}, {"2e x", 3},    {"5%x", 2},
        {"&HFFx", 4}, {"&H1F!", 5},      {"&H1F !", 4}, {" &", 2},     {"7 volts", 2}, {"-", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(scanNumber(row.text).length, row.length);
    }
}

}  // namespace
}  // namespace tasvenko
