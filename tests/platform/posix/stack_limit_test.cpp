/*
 * Checks that a stack limit is refused only below the floor: one byte under 48 KiB fails, and the
 * message says 47 KiB because sizes are rounded down.
 */
#include "platform/posix/stack_limit.hpp"

#include <gtest/gtest.h>

namespace tasvenko {
namespace {

TEST(StackLimit, OnlyALimitBelowTheFloorIsRefusedAndTheLineSaysBothSizes) {
    EXPECT_EQ(stackLimitRefusal(std::nullopt), std::nullopt);
    EXPECT_EQ(stackLimitRefusal(stackFloorBytes), std::nullopt);
    EXPECT_EQ(stackLimitRefusal(64UL * 1024), std::nullopt);
    EXPECT_EQ(stackLimitRefusal(stackFloorBytes - 1),
              "tasvenko: cannot start: the stack limit is 47 KiB, and at least 48 KiB are "
              "needed (ulimit -s)");
}

}  // namespace
}  // namespace tasvenko
