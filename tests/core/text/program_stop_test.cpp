/*
 * Pins the exact text a stopped program reports: the address format and the whole failure line
 * with its line breaks.
 */
#include "core/text/program_stop.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tasvenko {
namespace {

TEST(StopTexts, LocationIsFourUpperCaseHexDigitsEach) {
    EXPECT_EQ(locationText({0x1C3A, 0x04F2}), "1C3A:04F2");
    // Small values keep their leading zeros.
    EXPECT_EQ(locationText({0x0000, 0xABCD}), "0000:ABCD");
    EXPECT_EQ(locationText({0xFFFF, 0x000F}), "FFFF:000F");
}

TEST(StopTexts, FailureLine) {
    const FailureLine line = failureLine(failure::overflow, {0x1C3A, 0x04F2});
    EXPECT_EQ(line.text(), "\r\nOverflow in module TASVENKO at address 1C3A:04F2\r\n");
    // The message itself has 48 characters, with CR and LF on both sides: 52 in all.
    EXPECT_EQ(line.text().size(), 2 + 48 + 2u);
    EXPECT_EQ(failureLine(failure::inputPastEnd, {0x0001, 0x0203}).text(),
              "\r\nInput past end of file in module TASVENKO at address 0001:0203\r\n");
}

}  // namespace
}  // namespace tasvenko
