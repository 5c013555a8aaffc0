/*
 * Checks typing of bytes straight onto the screen: characters replace glyphs but keep the colours,
 * CR and LF move the cursor, and row 25 scrolls. The tests place the cursor, type a string and
 * then look at cells or at the cursor. Column 81 stands for a wrap still pending after column 80,
 * which is carried out before the next byte takes effect.
 */
#include "core/screen/teletype.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tasvenko {
namespace {

// A screen whose every row shows its own letter ('a' on row 1, ...) in its own
// colour, so that moved and overwritten cells are easy to tell apart.
TextScreen letteredScreen() {
    // Filling a row leaves the cursor behind column 80, so it is placed anew for each row. Row 25
    // gets the letter 'y' and, by the remainders, colours 9 and 1.
    TextScreen screen;
    for (int row = 1; row <= screenRows; ++row) {
        screen.setColors(row % 16, row % 8);
        screen.placeCursor(row, 1);
        for (int column = 1; column <= screenColumns; ++column) {
            screen.putChar(static_cast<std::uint8_t>('a' + row - 1));
        }
    }
    return screen;
}

TEST(Teletype, ReplacesCharactersAndKeepsEachCellsColours) {
    TextScreen screen = letteredScreen();
    screen.placeCursor(3, 5);
    typeOnScreen(screen, "XY");
    EXPECT_EQ(screen.rowText(3), std::string(4, 'c') + "XY" + std::string(74, 'c'));
    EXPECT_EQ(screen.cell(3, 5).attr, attributeOf(3, 3));
    EXPECT_EQ(screen.cell(3, 6).attr, attributeOf(3, 3));
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 7);
}

// With a wrap pending on row 5, "\r\n" ends on row 7: the wrap goes to row 6 first, and the line
// feed then adds one more. From column 79, "xy" fills columns 79 and 80 and the cursor stands at
// once on the next row, with no wrap left pending.
TEST(Teletype, MovesByCharactersCarriageReturnsAndLineFeeds) {
    struct Case {
        const char* name;
        int row, column;
        std::string bytes;
        int endRow, endColumn;
    } cases[] = {
        {"CR to column 1 of the same row", 7, 40, "\r", 7, 1},
        {"LF keeps the column", 7, 40, "\n", 8, 40},
        {"CR LF from the middle of a row", 9, 1, "\r\nab\r\n", 11, 1},
        {"column 80 wraps at once", 4, 79, "xy", 5, 1},
        {"pending wrap moves to the next row first", 5, 81, "z", 6, 2},
        {"pending wrap, then CR LF", 5, 81, "\r\n", 7, 1},
        {"LF on row 25 stays on row 25", 25, 3, "\n", 25, 3},
        {"wrap on row 25 stays on row 25", 25, 80, "w", 25, 1},
        {"pending wrap on row 25", 25, 81, "v", 25, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextScreen screen;
        screen.placeCursor(c.row, c.column);
        typeOnScreen(screen, c.bytes);
        EXPECT_EQ(screen.cursorRow(), c.endRow);
        EXPECT_EQ(screen.cursorColumn(), c.endColumn);
    }
}

TEST(Teletype, WrapFromColumnEightyWritesOnTheNextRow) {
    TextScreen screen = letteredScreen();
    screen.placeCursor(4, 80);
    typeOnScreen(screen, "XY");
    EXPECT_EQ(screen.cell(4, 80).ch, 'X');
    EXPECT_EQ(screen.cell(5, 1).ch, 'Y');
    EXPECT_EQ(screen.cell(5, 1).attr, attributeOf(5, 5));
}

// Row 6 keeps its letters too, as the pending wrap merely passes through it before the line feed.
TEST(Teletype, PendingWrapLeavesTheFilledRowAlone) {
    TextScreen screen = letteredScreen();
    screen.placeCursor(5, 81);
    typeOnScreen(screen, "\r\nZ");
    EXPECT_EQ(screen.rowText(5), std::string(80, 'e'));
    EXPECT_EQ(screen.rowText(6), std::string(80, 'f'));
    EXPECT_EQ(screen.cell(7, 1).ch, 'Z');
}

// Row 1 is lost and the others move up, so row 1 shows 'b' and row 24 shows 'y'. The line feed
// keeps column 3, which puts two blanks before the Q.
TEST(Teletype, LineFeedOnRowTwentyFiveScrollsAllTwentyFiveRows) {
    TextScreen screen = letteredScreen();
    screen.placeCursor(25, 3);
    typeOnScreen(screen, "\nQ");
    EXPECT_EQ(screen.rowText(1), std::string(80, 'b'));
    EXPECT_EQ(screen.rowText(24), std::string(80, 'y'));
    EXPECT_EQ(screen.cell(24, 1).attr, attributeOf(25 % 16, 25 % 8));
    EXPECT_EQ(screen.rowText(25), "  Q" + std::string(77, ' '));
    // The new bottom row keeps the colours of the row that moved up from it.
    EXPECT_EQ(screen.cell(25, 1).attr, attributeOf(25 % 16, 25 % 8));
}

}  // namespace
}  // namespace tasvenko
