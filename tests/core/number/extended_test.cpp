/*
 * Checks the software arithmetic of Extended, a sign, a 64-bit significand and a binary exponent,
 * in two ways. Fixed tables compare conversions, products, quotients and square roots with parts
 * known in advance, and a further test requires invalid operations to stop with the right failure.
 * The parameterised test then feeds random operands through the same operations and compares a
 * digest of each case with a stored record. Where long double has the same format, it also
 * compares each result directly. The records depend on the seed, the order of the random draws and
 * the order of the results, so these must change together with them.
 */
#include "core/number/extended.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "core/text/program_stop.hpp"
#include "support/long_double_oracle.hpp"
#include "support/recorded/extended_operations.hpp"
#include "support/recorded_oracle.hpp"
#include "support/run_until_stop.hpp"

namespace tasvenko {
namespace {

using testing::runUntilStop;

// The value is significand * 2^exponent, negated if negative is set. The significand is an
// integer, not a fraction, and a nonzero value has its bit 63 set; zero is 0 with exponent 0 and
// keeps its sign.
struct Parts {
    bool negative;
    std::uint64_t significand;
    int exponent;
};

void expectParts(Extended value, Parts expected) {
    EXPECT_EQ(value.negative(), expected.negative);
    EXPECT_EQ(value.significand(), expected.significand) << std::hex << value.significand();
    EXPECT_EQ(value.exponent(), expected.exponent);
}

// The smallest normalised significand, so a power of two 2^n has these bits and exponent n - 63:
// 1.0 is 2^63 * 2^-63.
constexpr std::uint64_t topBit = std::uint64_t{1} << 63;

// Expected parts worked out by hand and with exact rational arithmetic.
TEST(Extended, ConvertsFloatsAndDoublesExactly) {
    struct Case {
        Extended value;
        Parts parts;
    };
    // Subnormal inputs come out normalised like the others: 2^-149 becomes 2^63 * 2^-212. FLT_MAX
    // is 0xFFFFFF * 2^104, and moving its 24 bits up by 40 places leaves exponent 64.
    const Case cases[] = {
        {Extended(1.0f), {false, topBit, -63}},
        {Extended(-0.0f), {true, 0, 0}},
        {Extended(0x1p-149f), {false, topBit, -212}},
        {Extended(0x1.8p-148f), {false, 0xC000000000000000, -211}},
        {Extended(FLT_MAX), {false, 0xFFFFFF0000000000, 64}},
        {Extended(0.1), {false, 0xCCCCCCCCCCCCD000, -67}},
        {Extended(-0x1p-1074), {true, topBit, -1137}},
        {Extended(DBL_MAX), {false, 0xFFFFFFFFFFFFF800, 960}},
        {Extended(0.0), {false, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.parts.significand);
        expectParts(c.value, c.parts);
    }
}

TEST(Extended, RoundsEachOperationToNearestTiesToEven) {
    struct Case {
        const char* what;
        Extended value;
        Parts parts;
    };
    // 3 * 0x5555555555555557 = 2^64 + 5 and 3 * 0x5555555555555559 = 2^64 + 11:
    // 65 bits, each a tie at 64, one going down to even and one up.
    const Extended third(false, 0xAAAAAAAAAAAAAAAE, -63);
    const Extended thirdAndABit(false, 0xAAAAAAAAAAAAAAB2, -63);
    const Extended almostOne(false, 0xFFFFFFFFFFFFFFFF, -64);
    // In "tie down" the exact product is (2^65 + 10) * 2^-63. Cut to 64 bits that is 2^63 + 2.5
    // with exponent -61, and the tie goes to the even 2^63 + 2. In "tie up" it is 2^63 + 5.5,
    // which goes to 2^63 + 6.
    const Case cases[] = {
        {"tie down", Extended(3.0f) * third, {false, 0x8000000000000002, -61}},
        {"tie up", Extended(3.0f) * thirdAndABit, {false, 0x8000000000000006, -61}},
        // (2^63 + 1)(2^64 - 2) = 2^127 - 2 rounds up into the next binade.
        {"carry",
         Extended(false, topBit + 1, -63) * Extended(false, 0xFFFFFFFFFFFFFFFE, -64),
         {false, topBit, -63}},
        {"largest square", almostOne * almostOne, {false, 0xFFFFFFFFFFFFFFFE, -64}},
        {"signs", Extended(-2.0f) * Extended(3.0f), {true, 0xC000000000000000, -61}},
        {"negative zero", Extended(-0.0f) * Extended(5.0f), {true, 0, 0}},
        {"positive zero", Extended(-0.0f) * Extended(-5.0f), {false, 0, 0}},
        {"tiny product", Extended(0x1p-1074) * Extended(0x1p-1074), {false, topBit, -2211}},
        {"1/3, one more step", Extended(1.0f) / Extended(3.0f), {false, 0xAAAAAAAAAAAAAAAB, -65}},
        {"7/3", Extended(7.0f) / Extended(3.0f), {false, 0x9555555555555555, -62}},
        {"-1/3", Extended(-1.0f) / Extended(3.0f), {true, 0xAAAAAAAAAAAAAAAB, -65}},
        {"wide quotient",
         almostOne / Extended(false, topBit + 1, -63),
         {false, 0xFFFFFFFFFFFFFFFD, -64}},
        {"zero dividend", Extended(0.0f) / Extended(-5.0f), {true, 0, 0}},
        {"sqrt 2", squareRoot(Extended(2.0f)), {false, 0xB504F333F9DE6484, -63}},
        {"sqrt 3", squareRoot(Extended(3.0f)), {false, 0xDDB3D742C265539E, -63}},
        {"sqrt 2^-1073", squareRoot(Extended(0x1p-1073)), {false, 0xB504F333F9DE6484, -600}},
        // The remainder equals the root: just below the half, so it rounds down.
        {"sqrt just below 1", squareRoot(almostOne), {false, 0xFFFFFFFFFFFFFFFF, -64}},
        {"exact square",
         squareRoot(Extended(false, 0xFFFFFFFE00000001, 0)),
         {false, 0xFFFFFFFF00000000, -32}},
        {"sqrt -0", squareRoot(Extended(-0.0f)), {true, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectParts(c.value, c.parts);
    }
}

// A nonzero value over zero stops with divisionByZero, while 0/0, the root of a value below zero
// and a non-finite input stop with overflow. The sign of a zero makes no difference here.
TEST(Extended, InvalidOperationsAndDivisionByZeroStop) {
    const Extended zero(0.0f), negativeZero(-0.0f), plusOne(1.0f), minusOne(-1.0f);
    EXPECT_EQ(runUntilStop([&] { plusOne / zero; }), failure::divisionByZero);
    EXPECT_EQ(runUntilStop([&] { minusOne / negativeZero; }), failure::divisionByZero);
    EXPECT_EQ(runUntilStop([&] { zero / zero; }), failure::overflow);
    EXPECT_EQ(runUntilStop([&] { negativeZero / zero; }), failure::overflow);
    EXPECT_EQ(runUntilStop([&] { squareRoot(minusOne); }), failure::overflow);
    EXPECT_EQ(runUntilStop([&] { squareRoot(Extended(-0x1p-149f)); }), failure::overflow);
    for (double value :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(value);
        // The braces matter: Extended(value); as a statement would declare a new variable named
        // value instead of converting the outer one.
        EXPECT_EQ(runUntilStop([&] { Extended{value}; }), failure::overflow);
        EXPECT_EQ(runUntilStop([&] { Extended{static_cast<float>(value)}; }), failure::overflow);
    }
}

// Bit for bit against the oracle on random operands over the whole domain:
// floats, doubles, and products of doubles, which have full 64-bit
// significands. Every CPU checks the results long double gave on x86-64 (the
// record); where long double is that format, each case against it as well.
// The cases run in slices side by side, case i in slice i modulo the slices,
// each slice with a record of its own.
constexpr int operationSlices = 8;
class ExtendedOracle : public ::testing::TestWithParam<int> {};

TEST_P(ExtendedOracle, OperationsAgreeWithTheOracle) {
    const int slice = GetParam();
    const bool live = testing::longDoubleIsExtended();
    const std::string name = "extended_operations_slice" + std::to_string(slice);
    // The slice number picks the record, so the table needs an entry for each of the
    // operationSlices slices. The name is declared before the record and therefore outlives it.
    testing::RecordedResults record(*testing::recorded::extendedOperationsBySlice[slice],
                                    name.c_str());
    ASSERT_TRUE(live || !record.recording()) << "the record is made where long double is 80-bit";
    std::mt19937_64 random(1);
    // Without a matching long double only the recorded cases run. With one, a slice may go on past
    // its record, and those extra cases are checked against long double alone.
    const long sliceCases =
        std::max(record.cases(), live ? testing::oracleCases(100000) / operationSlices : 0);
    for (long i = 0; i < sliceCases * operationSlices; ++i) {
        // Separate initialisers are evaluated from left to right, which fixes the order of the
        // draws. As arguments of one call their order would be unspecified, and operands could
        // differ between compilers.
        const float f = testing::randomFloat(random), g = testing::randomFloat(random);
        const double a = testing::randomDouble(random), b = testing::randomDouble(random);
        const double c = testing::randomDouble(random), d = testing::randomDouble(random);
        // Skipping comes after the draws so that case i has the same operands in whichever slice
        // it runs. With 8 slices, case 17 is case 2 of slice 1.
        if (i % operationSlices != slice) continue;
        const long own = i / operationSlices;
        SCOPED_TRACE(::testing::Message() << "case " << i << ": " << std::hexfloat << f << " " << g
                                          << " " << a << " " << b << " " << c << " " << d);
        const Extended ef(f), eg(g), ewide = Extended(a) * Extended(b),
                                     eother = Extended(c) * Extended(d);
        // The sign is dropped because the root of a negative value stops the program; the oracle
        // side uses std::fabs for the same purpose.
        const Extended magnitude(false, ewide.significand(), ewide.exponent());
        // The order must match expected below, which is paired by index, and it also enters the
        // digest. A zero g gets a placeholder quotient on both sides, since dividing by it would
        // stop; the other divisors must be nonzero.
        const Extended results[] = {ef * eg,
                                    g != 0 ? ef / eg : Extended(0.0f),
                                    squareRoot(Extended(std::fabs(f))),
                                    ewide,
                                    ewide * eother,
                                    ewide / eother,
                                    Extended(a) / Extended(b),
                                    squareRoot(magnitude)};
        testing::Digest digest;
        for (const Extended& result : results) digest.addValue(result);
        if (live) {
            // The cast has to come before the multiplication, or the product would first be
            // rounded to double and lose the low bits under test.
            const long double lf = f, lg = g, wide = static_cast<long double>(a) * b,
                              other = static_cast<long double>(c) * d;
            const long double expected[] = {lf * lg,
                                            g != 0 ? lf / lg : 0.0L,
                                            std::sqrt(std::fabs(lf)),
                                            wide,
                                            wide * other,
                                            wide / other,
                                            static_cast<long double>(a) / b,
                                            std::sqrt(std::fabs(wide))};
            testing::Digest oracle;
            for (std::size_t k = 0; k < std::size(results); ++k) {
                SCOPED_TRACE(::testing::Message() << "result " << k);
                ASSERT_TRUE(testing::sameValue(results[k], expected[k]));
                oracle.addValue(expected[k]);
            }
            // A new record is made from what long double gave, not from the results under test.
            if (record.recording()) digest = oracle;
        }
        if (own < record.cases()) {
            ASSERT_EQ(record.take(own, digest.value()), "");
        }
    }
    EXPECT_EQ(record.finish(), "");
}

// Range leaves out its end, so the slices are 0 to 7.
INSTANTIATE_TEST_SUITE_P(Slices, ExtendedOracle, ::testing::Range(0, operationSlices));

}  // namespace
}  // namespace tasvenko
