#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "calc/calculations.hpp"
#include "core/number/single_precision.hpp"
#include "core/text/program_stop.hpp"
#include "support/long_double_oracle.hpp"
#include "support/recorded/calculation_formulas.hpp"
#include "support/recorded_oracle.hpp"
#include "support/run_until_stop.hpp"

namespace tasvenko {
namespace {

// A NaN pattern, which no stored value ever has.
constexpr std::uint32_t stopsWithOverflow = 0xFFFFFFFF;

struct FormulaCase {
    int screen;
    float first, second;
    std::uint32_t stored;  // the bits of the stored result
};

// The bits each result is stored with, worked out with exact rational arithmetic:
// every step rounded to 64 bits, to nearest with ties to even, then once to
// single precision. Where that differs from rounding the exact value once, the
// comment gives what the single rounding would have stored.
constexpr FormulaCase formulaCases[] = {
    // Everyday values.
    {1, 0x1p1f, 0x1.8p1f, 0x40C00000},
    {4, 0x1p0f, 0x1.8p1f, 0x3EAAAAAB},
    {5, 0x1p0f, 0x1p1f, 0x3F3504F3},
    {7, 0x1p1f, 0x1p0f, 0x3FB504F3},
    {6, 0x1p1f, 0x1.8p1f, 0x3F2AAAAB},
    {9, 0x1p0f, 0x1.4p3f, 0x3DCCCCCD},
    {8, 0x1.99999ap-4f, 0x1.99999ap-4f, 0x3C23D70B},
    {3, 0x1.ccp7f, 0x1.a73334p5f, 0x447A0000},  // 230 and 52.9 give exactly 1000
    {2, 0x1.333334p-2f, 0x1.ecccccp2f, 0x3F316873},
    {5, 0x1.99999ap-4f, 0x1.333334p-2f, 0x3F13CD3A},
    {3, 0x1.a66666p1f, 0x1.b33334p0f, 0x40CCFCFC},
    // Exact ties at the single rounding: (1 + 2^-12)^2 = 1 + 2^-11 + 2^-24 goes
    // down to even, 1 + 2^-10 + 3 * 2^-24 up. Squared and then scaled, the tie's
    // 2^-24 must survive until the one rounding.
    {1, 0x1.001p0f, 0x1.001p0f, 0x3F801000},
    {1, 0x1.001p0f, 0x1.003p0f, 0x3F802002},
    {2, 0x1.001p0f, 0x1.000002p0f, 0x3F801002},
    {3, 0x1.001p0f, 0x1.fffffcp-1f, 0x3F801002},
    // I^2 * R has 65 to 72 bits, and its rounding to 64 bits lands exactly on a
    // tie of single precision, which then goes to even.
    {2, 0x1.8af3d6p0f, 0x1.d01352p0f, 0x408A12A8},  // once: 0x408A12A9
    {2, 0x1.ead0c6p0f, 0x1.d62038p0f, 0x40D80372},  // once: 0x40D80371
    // The same through a tie at 64 bits: 65 bits ending in 1.
    {2, 0x1.96a01p0f, 0x1.0da7fep0f, 0x402A1514},  // once: 0x402A1513
    {2, 0x1.b5a53p0f, 0x1.5382b2p0f, 0x40780F84},
    // Within 2^-54 of a tie but not within 2^-65: rounded through 53 bits, as where
    // long double is double, they would meet the tie.
    {2, 0x1.7a7436p0f, 0x1.e14ec8p0f, 0x40837C61},
    {2, 0x1.85c37ep0f, 0x1.dca0dap0f, 0x408A1B23},
    // P / R rounded to 64 bits is within a unit of the square of a tie, whose
    // root rounds onto the tie.
    {5, 0x1.321a18p21f, 0x1.2ac484p23f, 0x3F018FC4},  // once: 0x3F018FC3
    {5, 0x1.456a28p22f, 0x1.d85be6p23f, 0x3F163F60},  // once: 0x3F163F61
    // At the overflow bound: 18631 * 1801 * 2^103 = 2^128 - 2^103 exactly stops,
    // a product just below it is the largest float.
    {1, 0x1.231cp87f, 0x1.c24p40f, stopsWithOverflow},
    {1, 0x1.ffe95cp81f, 0x1.000b52p46f, 0x7F7FFFFF},
    {8, 0x1.fffffep127f, 0x1.000002p0f, stopsWithOverflow},
    {9, 0x1.fffffep127f, 0x1.fffffep-1f, stopsWithOverflow},
    {9, 0x1.fffffcp127f, 0x1.fffffep-1f, 0x7F7FFFFF},
    {7, 0x1.fffffep127f, 0x1.fffffep127f, 0x7F7FFFFF},
    {2, 0x1.fffffep63f, 0x1p0f, 0x7F7FFFFE},
    {3, 0x1.5af1d8p66f, 0x1.b7cdfep-34f, stopsWithOverflow},
    // Subnormal results: ties at 2^-150, 3 * 2^-150 and 5 * 2^-150 go to even,
    // just above 2^-150 goes up, and 2^-126 - 2^-150 rounds up to 2^-126.
    {4, 0x1p-140f, 0x1p10f, 0x00000000},
    {4, 0x1.8p-139f, 0x1p10f, 0x00000002},
    {6, 0x1.4p-138f, 0x1p10f, 0x00000002},
    {9, 0x1.000002p-126f, 0x1p24f, 0x00000001},
    {9, 0x1.fffffep-101f, 0x1p26f, 0x00800000},
    {1, 0x1.79ca1p-67f, 0x1.79ca1p-67f, 0x000116C2},
    {3, 0x1.79ca1p-67f, 0x1.47ae14p-7f, 0x006CE3EE},
    {2, 0x1.203afap-50f, 0x1.b7cdfep-34f, 0x000116C2},
    {8, 0x1.4484cp-100f, 0x1.4484cp-100f, 0x00000000},
    // 1 - 2^-46 and its root round up to 1.
    {1, 0x1.000002p0f, 0x1.fffffcp-1f, 0x3F800000},
    {7, 0x1.000002p0f, 0x1.fffffcp-1f, 0x3F800000},
    // Roots of exact squares, the last two of subnormal operands.
    {7, 0x1.fffffep0f, 0x1.fffffep0f, 0x3FFFFFFF},
    {7, 0x1.2p3f, 0x1p2f, 0x40C00000},
    {5, 0x1.2p-97f, 0x1p2f, 0x26C00000},
    {5, 0x1p0f, 0x1.2p3f, 0x3EAAAAAB},
    {5, 0x1p-149f, 0x1p-147f, 0x3F000000},
    {7, 0x1p-149f, 0x1p-149f, 0x00000001},
};

// The stored bits, or stopsWithOverflow.
std::uint32_t storedBits(int screen, float first, float second) {
    std::uint32_t bits = stopsWithOverflow;
    const std::string stop = testing::runUntilStop(
        [&] { bits = bitsOfFloat(storeSingle(calculationSpec(screen).formula(first, second))); });
    if (!stop.empty()) {
        EXPECT_EQ(stop, failure::overflow);
    }
    return bits;
}

TEST(CalculationFormula, StoresTheBitsOfRoundingEachStepTo64Bits) {
    for (const FormulaCase& c : formulaCases) {
        SCOPED_TRACE(::testing::Message() << "screen " << c.screen << ": " << std::hexfloat
                                          << c.first << ", " << c.second);
        EXPECT_EQ(storedBits(c.screen, c.first, c.second), c.stored) << std::hex;
    }
}

using testing::longDoubleFormulas;
static_assert(std::size(longDoubleFormulas) == calculationCount);

std::uint32_t oracleBits(int screen, float first, float second) {
    float stored = 0;
    if (!testing::storesAs(longDoubleFormulas[screen - 1](first, second), stored))
        return stopsWithOverflow;
    return bitsOfFloat(stored);
}

float randomPositive(std::mt19937_64& random) {
    for (;;) {
        const float value = std::fabs(testing::randomFloat(random));
        if (value != 0) return value;
    }
}

// Random positive pairs over the whole exponent range: the 64-bit result and
// the stored bits as the oracle gives them, each screen's pairs from a seed and
// a record of its own, so that the screens run side by side. Every CPU checks
// the results long double gave on x86-64 (the record); where long double is
// that format, each pair against it as well, and the screen's rows of the table
// above too.
class CalculationFormulaOracle : public ::testing::TestWithParam<int> {};

TEST_P(CalculationFormulaOracle, AgreesWithTheOracle) {
    const int screen = GetParam();
    const bool live = testing::longDoubleIsExtended();
    const std::string name = "calculation_formulas_screen" + std::to_string(screen);
    testing::RecordedResults record(*testing::recorded::calculationFormulasByScreen[screen - 1],
                                    name.c_str());
    ASSERT_TRUE(live || !record.recording()) << "the record is made where long double is 80-bit";
    if (live) {
        for (const FormulaCase& c : formulaCases) {
            if (c.screen != screen) continue;
            SCOPED_TRACE(::testing::Message() << "screen " << c.screen << ": " << std::hexfloat
                                              << c.first << ", " << c.second);
            EXPECT_EQ(oracleBits(c.screen, c.first, c.second), c.stored) << std::hex;
        }
    }
    const long recordedPairs = record.cases();
    const long pairs = std::max(recordedPairs, live ? testing::oracleCases(100000) : 0);
    const Formula formula = calculationSpec(screen).formula;
    std::mt19937_64 random(300 + static_cast<unsigned>(screen));
    for (long i = 0; i < pairs; ++i) {
        const float first = randomPositive(random), second = randomPositive(random);
        SCOPED_TRACE(::testing::Message() << "screen " << screen << ", pair " << i << ": "
                                          << std::hexfloat << first << ", " << second);
        const Extended result = formula(first, second);
        const std::uint32_t stored = storedBits(screen, first, second);
        testing::Digest digest;
        digest.addValue(result);
        digest.addWord(stored);
        if (live) {
            const long double expected = longDoubleFormulas[screen - 1](first, second);
            ASSERT_TRUE(testing::sameValue(result, expected));
            ASSERT_EQ(stored, oracleBits(screen, first, second));
            if (record.recording()) {
                digest = testing::Digest();
                digest.addValue(expected);
                digest.addWord(oracleBits(screen, first, second));
            }
        }
        if (i < recordedPairs) {
            ASSERT_EQ(record.take(i, digest.value()), "");
        }
    }
    EXPECT_EQ(record.finish(), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, CalculationFormulaOracle,
                         ::testing::Range(1, calculationCount + 1));

}  // namespace
}  // namespace tasvenko
