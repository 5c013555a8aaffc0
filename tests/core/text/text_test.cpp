/*
 * Checks upper-casing and taking the first character on a table of byte strings, alone and
 * combined.
 */
#include "core/text/text.hpp"

#include <gtest/gtest.h>

namespace tasvenko {
namespace {

TEST(Text, UpperCasesOnlyAsciiLettersAndTakesTheFirstCharacter) {
    struct Row {
        Text text;
        Text upper;
        Text first;
    };
    // Bytes from 0x80 up stay unchanged, as do the neighbours of the letter ranges: ` and { around
    // a to z, @ and [ around A to Z.
    const Row rows[] = {
        {"", "", ""},
        {"m", "M", "m"},
        {"Mixed Case 12,5 z{", "MIXED CASE 12,5 Z{", "M"},
        {"\x81\x84\x8e\xa4 watt", "\x81\x84\x8e\xa4 WATT", "\x81"},
        {"`az@[", "`AZ@[", "`"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(toUpper(row.text), row.upper);
        EXPECT_EQ(firstChar(row.text), row.first);
        EXPECT_EQ(firstChar(toUpper(row.text)), firstChar(row.upper));
    }
}

}  // namespace
}  // namespace tasvenko
