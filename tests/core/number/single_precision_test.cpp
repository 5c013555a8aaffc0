#include "core/number/single_precision.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <random>
#include <string>

#include "core/text/program_stop.hpp"
#include "support/long_double_oracle.hpp"
#include "support/recorded/store_single.hpp"
#include "support/recorded_oracle.hpp"
#include "support/run_until_stop.hpp"

namespace tasvenko {
namespace {

constexpr std::uint64_t topBit = std::uint64_t{1} << 63;

// The message of the stop that storing the value raises, or "" when it is stored.
std::string stopMessage(Extended value) {
    return testing::runUntilStop([&] { storeSingle(value); });
}

Extended withSign(bool negative, Extended value) {
    return Extended(negative, value.significand(), value.exponent());
}

TEST(StoreSingle, OverflowBoundOnBothSidesAndBothSigns) {
    // 2^128 - 2^103 = (2^25 - 1) * 2^103, halfway between the largest float and 2^128.
    const Extended bound(false, ((std::uint64_t{1} << 25) - 1) << 39, 64);
    const Extended belowBound(false, bound.significand() - 1, 64);
    for (bool negative : {false, true}) {
        SCOPED_TRACE(negative ? "negative" : "positive");
        const float largest = negative ? -FLT_MAX : FLT_MAX;
        EXPECT_EQ(stopMessage(withSign(negative, bound)), "Overflow");
        EXPECT_EQ(storeSingle(withSign(negative, belowBound)), largest);
        EXPECT_EQ(storeSingle(withSign(negative, Extended(FLT_MAX))), largest);
        EXPECT_EQ(storeSingle(withSign(negative, Extended(3.40282356E38))), largest);
        EXPECT_EQ(stopMessage(withSign(negative, Extended(3.40282357E38))), "Overflow");
        EXPECT_EQ(stopMessage(withSign(negative, Extended(0x1p128))), "Overflow");
        EXPECT_EQ(stopMessage(withSign(negative, Extended(1E39))), "Overflow");
        EXPECT_EQ(stopMessage(withSign(negative, Extended(DBL_MAX))), "Overflow");
        EXPECT_EQ(stopMessage(Extended(negative, topBit, 16000)), "Overflow");
    }
}

struct Rounding {
    Extended value;
    float stored;
};

TEST(StoreSingle, RoundsOnceToNearestTiesToEvenAndKeepsSubnormals) {
    const Rounding cases[] = {
        {Extended(1.0), 1.0f},
        {Extended(0.1), 0.1f},
        // Ties go to the even significand.
        {Extended(1.0 + 0x1p-24), 1.0f},
        {Extended(1.0 + 3 * 0x1p-24), 1.0f + 0x1p-22f},
        {Extended(16777217.0), 16777216.0f},
        {Extended(16777219.0), 16777220.0f},
        {Extended(2.0 - 0x1p-24), 2.0f},
        // Just past a tie goes up: 1 + 2^-24 + 2^-60 and 2^24 + 1 + 2^-30, which a
        // double cannot hold; through a double they would meet the tie and go down.
        {Extended(false, topBit + (topBit >> 24) + (topBit >> 60), -63), 1.0f + 0x1p-23f},
        {Extended(false, topBit + (topBit >> 24) + (topBit >> 54), -39), 16777218.0f},
        // Subnormals: kept, rounded on their own grid, ties to even.
        {Extended(0x1p-149), 0x1p-149f},
        {Extended(0x1p-150), 0.0f},
        {Extended(0x1p-150 + 0x1p-200), 0x1p-149f},
        {Extended(false, topBit + 1, -213), 0x1p-149f},
        {Extended(3 * 0x1p-150), 0x1p-148f},
        {Extended(5 * 0x1p-150), 0x1p-148f},
        {Extended(0x1p-126 - 0x1p-150), 0x1p-126f},
        {Extended(0x1p-127 + 0x1p-151), 0x1p-127f},
        // Too small for single precision becomes zero without a stop.
        {Extended(1E-50), 0.0f},
        {Extended(0x1p-1074), 0.0f},
        {Extended(false, topBit, -16382 - 63), 0.0f},
    };
    for (const Rounding& c : cases) {
        for (bool negative : {false, true}) {
            SCOPED_TRACE(::testing::Message() << std::hex << c.value.significand() << std::dec
                                              << " " << c.value.exponent() << " " << negative);
            const float stored = storeSingle(withSign(negative, c.value));
            EXPECT_EQ(bitsOfFloat(stored), bitsOfFloat(negative ? -c.stored : c.stored));
        }
    }
}

TEST(StoreSingle, ZeroKeepsItsSign) {
    EXPECT_EQ(bitsOfFloat(storeSingle(Extended(0.0f))), 0x00000000u);
    EXPECT_EQ(bitsOfFloat(storeSingle(Extended(-0.0f))), 0x80000000u);
}

// Against the oracle's conversion on random 64-bit significands, from below
// half the smallest subnormal to beyond the overflow bound. Half of them have
// the bits below the rounding position set to a tie or one unit beside it.
// Every CPU checks the results long double gave on x86-64 (the record); where
// long double is that format, each case against it as well.
TEST(StoreSingle, AgreesWithTheOracle) {
    constexpr std::uint64_t overflow = std::uint64_t{1} << 32;  // no float's bits
    const bool live = testing::longDoubleIsExtended();
    testing::RecordedResults record(testing::recorded::storeSingle, "store_single");
    ASSERT_TRUE(live || !record.recording()) << "the record is made where long double is 80-bit";
    std::mt19937_64 random(2);
    const long cases = std::max(record.cases(), live ? testing::oracleCases(200000) : 0);
    for (long i = 0; i < cases; ++i) {
        const bool negative = (random() & 1) != 0;
        // -220 to 66 by arithmetic: a distribution's draws differ between libraries.
        const int exponent = -220 + static_cast<int>(random() % 287);
        std::uint64_t significand = random() | topBit;
        const int shift = std::max(40, -149 - exponent);
        if ((random() & 1) != 0 && shift < 64) {
            const std::uint64_t below = (std::uint64_t{1} << shift) - 1;
            const auto beside = static_cast<std::uint64_t>(static_cast<int>(random() % 3) - 1);
            significand = (significand & ~below) + (std::uint64_t{1} << (shift - 1)) + beside;
        }
        const Extended value(negative, significand, exponent);
        SCOPED_TRACE(::testing::Message() << "case " << i << ": " << std::hex << significand
                                          << std::dec << " " << exponent << " " << negative);
        std::uint64_t stored = overflow;
        const std::string stop =
            testing::runUntilStop([&] { stored = bitsOfFloat(storeSingle(value)); });
        if (stored == overflow) {
            ASSERT_EQ(stop, "Overflow");
        }
        if (live) {
            float expected = 0;
            const std::uint64_t oracle = testing::storesAs(testing::toLongDouble(value), expected)
                                             ? bitsOfFloat(expected)
                                             : overflow;
            ASSERT_EQ(stored, oracle) << std::hex;
        }
        testing::Digest digest;
        digest.addWord(stored);
        if (i < record.cases()) {
            ASSERT_EQ(record.take(i, digest.value()), "");
        }
    }
    EXPECT_EQ(record.finish(), "");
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
