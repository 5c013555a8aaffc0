/*
 * Checks how storeSingle narrows a long double to a float: where it stops with an overflow, how it
 * rounds, and what becomes of subnormals and zeros. A stop arrives as a ProgramStop, which a
 * helper turns into text so that it can be compared like a result. The cases need a long double
 * wider than double, since some of their values carry bits a double would drop.
 */
#include "console/number/single_precision.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "console/text/program_stop.hpp"

namespace tasvenko {
namespace {

// The message of the stop that storing the value raises, or "" when it is stored.
std::string stopMessage(long double value) {
    try {
        storeSingle(value);
    } catch (const ProgramStop& stop) {
        return stop.message;
    }
    return "";
}

// The midpoint between FLT_MAX (2^128 - 2^104) and 2^128. As a tie it would go to the even
// neighbour, 2^128, which no float holds, so the bound itself already stops.
constexpr long double overflowBound = 0x1p128L - 0x1p103L;

TEST(StoreSingle, OverflowBoundOnBothSidesAndBothSigns) {
    for (long double sign : {1.0L, -1.0L}) {
        SCOPED_TRACE(static_cast<double>(sign));
        EXPECT_EQ(stopMessage(sign * overflowBound), "Overflow");
        EXPECT_EQ(storeSingle(sign * std::nextafter(overflowBound, 0.0L)), sign * FLT_MAX);
        EXPECT_EQ(storeSingle(sign * static_cast<long double>(FLT_MAX)), sign * FLT_MAX);
        // The bound is about 3.402823568E38, so this literal lies just below it and the one in the
        // next line just above.
        EXPECT_EQ(storeSingle(sign * 3.40282356E38L), sign * FLT_MAX);
        EXPECT_EQ(stopMessage(sign * 3.40282357E38L), "Overflow");
        EXPECT_EQ(stopMessage(sign * 1E39L), "Overflow");
        EXPECT_EQ(stopMessage(sign * 1E40L), "Overflow");
        EXPECT_EQ(stopMessage(sign * std::numeric_limits<long double>::infinity()), "Overflow");
        EXPECT_EQ(stopMessage(sign * std::numeric_limits<long double>::max()), "Overflow");
    }
}

// A NaN compares false with every number, so a lone test for "at or above the bound" would let it
// through.
TEST(StoreSingle, NotANumberStops) {
    EXPECT_EQ(stopMessage(std::numeric_limits<long double>::quiet_NaN()), "Overflow");
    EXPECT_EQ(stopMessage(-std::numeric_limits<long double>::quiet_NaN()), "Overflow");
    EXPECT_EQ(stopMessage(std::numeric_limits<long double>::signaling_NaN()), "Overflow");
}

struct Rounding {
    long double value;
    float stored;
};

TEST(StoreSingle, RoundsOnceToNearestTiesToEvenAndKeepsSubnormals) {
    const Rounding cases[] = {
        {1.0L, 1.0f},
        {0.1L, 0.1f},
        // Ties go to the even mantissa.
        {1.0L + 0x1p-24L, 1.0f},
        {1.0L + 3 * 0x1p-24L, 1.0f + 0x1p-22f},
        {16777217.0L, 16777216.0f},
        {16777219.0L, 16777220.0f},
        // Just past a tie goes up; rounding through double would meet the tie first
        // and go down.
        {1.0L + 0x1p-24L + 0x1p-60L, 1.0f + 0x1p-23f},
        {16777217.0L + 0x1p-30L, 16777218.0f},
        // Subnormals: kept, rounded on their own grid, ties to even.
        {0x1p-149L, 0x1p-149f},
        {0x1p-150L, 0.0f},
        {0x1p-150L + 0x1p-200L, 0x1p-149f},
        {3 * 0x1p-150L, 0x1p-148f},
        {5 * 0x1p-150L, 0x1p-148f},
        {0x1p-126L - 0x1p-150L, 0x1p-126f},
        {0x1p-127L + 0x1p-151L, 0x1p-127f},
        // Too small for single precision becomes zero without a stop.
        {1E-50L, 0.0f},
        {std::numeric_limits<long double>::denorm_min(), 0.0f},
    };
    for (const Rounding& c : cases) {
        for (long double sign : {1.0L, -1.0L}) {
            SCOPED_TRACE(static_cast<double>(sign * c.value));
            const float stored = storeSingle(sign * c.value);
            // Bits are compared because -0.0f == 0.0f: the negated 2^-150 must give 0x80000000,
            // and a comparison of floats would not notice a lost sign.
            EXPECT_EQ(bitsOfFloat(stored), bitsOfFloat(static_cast<float>(sign) * c.stored));
        }
    }
}

TEST(StoreSingle, ZeroKeepsItsSign) {
    EXPECT_EQ(bitsOfFloat(storeSingle(0.0L)), 0x00000000u);
    EXPECT_EQ(bitsOfFloat(storeSingle(-0.0L)), 0x80000000u);
}

TEST(FloatFromBits, ConstantsFromBitPatterns) {
    static_assert(floatFromBits(0x3F800000) == 1.0f, "usable in constant expressions");
    EXPECT_EQ(floatFromBits(0x3A83126F), 0.001f);
    EXPECT_EQ(floatFromBits(0x358637BD), 0.000001f);
    EXPECT_EQ(floatFromBits(0x00000001), FLT_TRUE_MIN);
    EXPECT_EQ(floatFromBits(0x7F7FFFFF), FLT_MAX);
    EXPECT_EQ(bitsOfFloat(-2.0f), 0xC0000000u);
}

}  // namespace
}  // namespace tasvenko
