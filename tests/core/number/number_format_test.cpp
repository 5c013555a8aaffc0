#include "core/number/number_format.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/number/single_precision.hpp"

namespace tasvenko {
namespace {

std::string hexBits(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(bitsOfFloat(value)));
    return text;
}

struct Example {
    float value;
    const char* text;
};

TEST(FormatSingle, ExamplesTable) {
    const Example examples[] = {
        {0.0f, " 0 "},
        {5.0f, " 5 "},
        {-5.0f, "-5 "},
        {12.5f, " 12.5 "},
        {1500.0f, " 1500 "},
        {0.5f, " .5 "},
        {0.05f, " .05 "},
        {1.0f / 3.0f, " .3333333 "},
        {2.0f / 3.0f, " .6666667 "},
        {123.4567f, " 123.4567 "},
        {123456.25f, " 123456.3 "},
        {1234567.0f, " 1234567 "},
        {9999999.0f, " 9999999 "},
        {10000000.0f, " 1E+07 "},
        {12345678.0f, " 1.234568E+07 "},
        {16777216.0f, " 1.677722E+07 "},
        {0.1234567f, " .1234567 "},
        {0.0123f, " .0123 "},
        {0.01234567f, " 1.234567E-02 "},
        {0.0001234568f, " 1.234568E-04 "},
        {0.00001f, " .00001 "},
        {0.0000001f, " .0000001 "},
        {0.00000015f, " 1.5E-07 "},
        {0.00000001f, " 1E-08 "},
        {0.99999994f, " .9999999 "},
        {1.9999999f, " 2 "},
        {0.999000072479248f, " .9990001 "},
        {-1.6E-19f, "-1.6E-19 "},
        {6.02E+23f, " 6.02E+23 "},
        {3.4028235E+38f, " 3.402823E+38 "},
        {1.4E-45f, " 1.401298E-45 "},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(hexBits(e.value));
        EXPECT_EQ(formatSingle(e.value), e.text);
    }
}

TEST(FormatSingle, EdgeCases) {
    const Example cases[] = {
        // Zero of either sign has no sign.
        {-0.0f, " 0 "},
        // The largest plain values on either side of the point, and what follows them.
        {10000001.0f, " 1E+07 "},
        {-9999999.0f, "-9999999 "},
        {0.9999999f, " .9999999 "},
        // The carry runs through all seven digits.
        {9.99999994E-09f, " 1E-08 "},
        {99999.99609375f, " 100000 "},
        {99999.9921875f, " 99999.99 "},
        {-999999.9375f, "-999999.9 "},
        // An exact half at the 8th digit rounds away from zero, also below zero.
        {-123456.25f, "-123456.3 "},
        {1.5f * 1048576.0f / 8.0f + 0.5f, " 196608.5 "},
        {8388607.5f, " 8388608 "},
        // The longest texts.
        {-0.0000001f, "-.0000001 "},
        {-123.4567f, "-123.4567 "},
        {-1.234567E-05f, "-1.234567E-05 "},
        // Both ends of the range, subnormals among them.
        {-FLT_MAX, "-3.402823E+38 "},
        {-FLT_TRUE_MIN, "-1.401298E-45 "},
        {floatFromBits(0x00000003), " 4.203895E-45 "},
        {floatFromBits(0x007FFFFF), " 1.175494E-38 "},
        {FLT_MIN, " 1.175494E-38 "},
        {floatFromBits(0x00400000), " 5.877472E-39 "},
    };
    for (const Example& e : cases) {
        SCOPED_TRACE(hexBits(e.value));
        EXPECT_EQ(formatSingle(e.value), e.text);
    }
}

TEST(FormatSingle, BufferCoreWritesTheSameTextWithoutTouchingFurther) {
    for (float value : {0.0f, -1.234567E-05f, 123456.25f, -FLT_TRUE_MIN}) {
        SCOPED_TRACE(hexBits(value));
        char out[formatSingleMaxLength + 4];
        std::memset(out, '#', sizeof out);
        const std::size_t length = formatSingleTo(value, out);
        EXPECT_EQ(std::string(out, length), formatSingle(value));
        EXPECT_EQ(std::string(out + length, sizeof out - length),
                  std::string(sizeof out - length, '#'));
    }
    // Never meant to arrive, but the core stays total and within the buffer for them.
    for (std::uint32_t bits : {0x7F800000u, 0xFF800000u, 0x7FC00000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(bits);
        const std::size_t length = formatSingle(floatFromBits(bits)).size();
        EXPECT_GE(length, 3u);
        EXPECT_LE(length, formatSingleMaxLength);
    }
}

// The expected text, built from glibc's exact decimal expansion of the value: a float
// has at most 113 significant decimal digits, so 120 places after the first digit
// leave nothing to be rounded by the library. Truncated to 8 digits, then the 8th
// digit decides, then the layout rules written out with strings.
std::string oracleText(float value) {
    char expansion[160];
    std::snprintf(expansion, sizeof expansion, "%.120e", static_cast<double>(value));
    const char* p = expansion;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::string digits(1, p[0]);
    digits += std::string(p + 2, 7);
    int x = std::atoi(std::strchr(p, 'e') + 1);  // the exponent of the first digit
    long eight = std::stol(digits);
    if (eight == 0) return " 0 ";
    long seven = eight / 10 + (eight % 10 >= 5 ? 1 : 0);
    if (seven == 10000000) {
        seven = 1000000;
        ++x;
    }
    std::string d = std::to_string(seven);
    while (d.back() == '0') d.pop_back();
    const int n = static_cast<int>(d.size());
    const int e = x - (n - 1);
    std::string body;
    if (std::abs(e) <= 7 && e + n <= 7) {
        const int k = e + n;
        if (k >= n)
            body = d + std::string(e, '0');
        else if (k > 0)
            body = d.substr(0, k) + "." + d.substr(k);
        else
            body = "." + std::string(-k, '0') + d;
    } else {
        body = d.substr(0, 1);
        if (n > 1) body += "." + d.substr(1);
        char exponent[16];
        std::snprintf(exponent, sizeof exponent, "E%c%02d", x < 0 ? '-' : '+', std::abs(x));
        body += exponent;
    }
    return (negative ? "-" : " ") + body + " ";
}

TEST(FormatSingle, OracleAgreesOnTheTablesValues) {
    // Guards the oracle itself: it must reproduce hand-written texts.
    EXPECT_EQ(oracleText(123456.25f), " 123456.3 ");
    EXPECT_EQ(oracleText(1.9999999f), " 2 ");
    EXPECT_EQ(oracleText(-1.6E-19f), "-1.6E-19 ");
    EXPECT_EQ(oracleText(0.0000001f), " .0000001 ");
    EXPECT_EQ(oracleText(1500.0f), " 1500 ");
}

// The float nearest to v * 10^p, for the runs around powers of ten and around the
// values where seven nines carry over.
float nearestFloat(const char* mantissa, int p) {
    char text[32];
    std::snprintf(text, sizeof text, "%se%d", mantissa, p);
    return std::strtof(text, nullptr);
}

std::vector<std::uint32_t> sweepPatterns() {
    std::vector<std::uint32_t> patterns;
    std::mt19937 random(20261223);
    // Every exponent field of the finite floats, random mantissas, both signs.
    for (std::uint32_t field = 0; field < 255; ++field)
        for (int i = 0; i < 4096; ++i) patterns.push_back((random() & 0x807FFFFF) | (field << 23));
    // The smallest subnormals, every one.
    for (std::uint32_t bits = 1; bits <= 65536; ++bits) patterns.push_back(bits);
    // Runs of neighbours around 10^p, 9.9999995 * 10^p (seven nines and a half) and
    // 1.0000005 * 10^p, every decade of the range.
    for (int p = -46; p <= 38; ++p) {
        for (const char* m : {"1", "9.9999995", "1.0000005", "5"}) {
            const float centre = nearestFloat(m, p);
            if (centre == 0 || std::isinf(centre)) continue;
            const std::uint32_t c = bitsOfFloat(centre);
            for (std::uint32_t b = c > 2048 ? c - 2048 : 1; b <= c + 2048 && b < 0x7F800000; ++b)
                patterns.push_back(b);
        }
    }
    // Every float in the decades where plain notation switches to exponent
    // notation, sampled densely: just below and above 10^7 and 10^-7 and 10^-8.
    for (float centre : {1e7f, 1e-7f, 1e-8f, 1e8f, 1e-6f}) {
        const std::uint32_t c = bitsOfFloat(centre);
        for (std::uint32_t b = c - 65536; b <= c + 65536; ++b) patterns.push_back(b);
    }
    return patterns;
}

// In slices of every eighth pattern, which can run side by side (the other
// CPUs' builds run under an emulator, many times slower).
constexpr int oracleSlices = 8;
class FormatSingleOracle : public ::testing::TestWithParam<int> {};

TEST_P(FormatSingleOracle, AgreesWithTheExactExpansion) {
    const std::vector<std::uint32_t> patterns = sweepPatterns();
    ASSERT_GT(patterns.size(), 2000000u);
    int failures = 0;
    char text[formatSingleMaxLength];
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < patterns.size();
         i += oracleSlices) {
        const float value = floatFromBits(patterns[i]);
        const std::string actual(text, formatSingleTo(value, text));
        const std::string expected = oracleText(value);
        if (actual != expected) {
            ADD_FAILURE() << hexBits(value) << ": got \"" << actual << "\", expected \"" << expected
                          << "\"";
            if (++failures == 20) return;
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Slices, FormatSingleOracle, ::testing::Range(0, oracleSlices));

}  // namespace
}  // namespace tasvenko
