/*
 * Exercises a character screen of 25 rows by 80 columns: colours, cursor moves, wrapping,
 * scrolling, the key-label row and the end of a program. The tests drive a fresh TextScreen
 * through its public calls, then read back cells, row texts and the cursor. Rows and columns count
 * from 1, while the string that rowText returns is indexed from 0. Colours apply to what is
 * written or blanked after setColors, so the order of setColors and the calls that follow it
 * decides the expected attributes.
 */
#include "core/screen/text_screen.hpp"

#include <gtest/gtest.h>

#include "core/text/program_stop.hpp"
#include "support/run_until_stop.hpp"

namespace tasvenko {
namespace {

std::string repeat(std::size_t n, char c) {
    return std::string(n, c);
}

TEST(TextScreen, ClearFillsEveryCellInTheCurrentColours) {
    TextScreen s;
    s.setColors(1, 3);
    s.putText("xyz");
    s.clearScreen();
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(s.cell(r, c), (Cell{' ', 0x31})) << r << "," << c;
    EXPECT_EQ(s.cursorRow(), 1);
    EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(TextScreen, AttributeFormula) {
    // The attribute holds the low four bits of the foreground, the low three bits of the
    // background shifted left by 4, and bit 7 for a foreground of 16 or more. So 14 on 9 gives
    // 0x1E, as 9 keeps only its 1, and 31 on 15 gives 0x0F + 0x70 + 0x80 = 0xFF.
    struct Case {
        int fg, bg;
        std::uint8_t attr;
    } cases[] = {
        {7, 0, 0x07}, {1, 3, 0x31}, {0, 3, 0x30},   {15, 1, 0x1F}, {14, 9, 0x1E},
        {0, 7, 0x70}, {0, 0, 0x00}, {31, 15, 0xFF}, {16, 0, 0x80},
    };
    for (const auto& k : cases) {
        TextScreen s;
        s.setColors(k.fg, k.bg);
        EXPECT_EQ(s.attribute(), k.attr) << k.fg << " on " << k.bg;
    }
    TextScreen s;
    s.setColors(0, 7);
    // With one argument the background stays as it was, hence the 7 in the upper half of 0x7F.
    s.setColors(15);
    EXPECT_EQ(s.attribute(), 0x7F);
}

TEST(TextScreen, PutLineOnRowsOneToTwentyThreeNeverScrolls) {
    TextScreen s;
    s.clearScreen();
    s.moveCursor(1, 1);
    s.putLine("top");
    s.moveCursor(2, 1);
    // Eighty characters fill the row exactly; the break that ends putLine must use up the pending
    // wrap, so the cursor lands on row 3, not row 4.
    s.putLine(repeat(80, 'a'));
    EXPECT_EQ(s.rowText(2), repeat(80, 'a'));
    EXPECT_EQ(s.rowText(1).substr(0, 3), "top");
    EXPECT_EQ(s.cursorRow(), 3);
    EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(TextScreen, LineBreakOnRowsTwentyFourAndTwentyFiveScrollsRowsOneToTwentyFour) {
    for (int row : {24, 25}) {
        SCOPED_TRACE(row);
        TextScreen s;
        s.clearScreen();
        // Marks rows 1 to 24 with A to X, so a row's first letter tells where it stood before the
        // scroll.
        for (int r = 1; r <= 24; ++r) {
            s.moveCursor(r, 1);
            s.putText(std::string(1, static_cast<char>('A' + r - 1)));
        }
        // Changed after the clear, so that the blank row opened at 24 shows whether the scroll
        // fills with the current colours.
        s.setColors(15, 1);
        s.moveCursor(row, 1);
        s.putLine(repeat(80, '*'));
        // Row 25 takes no part in the scroll: a line written there stays, while one written on row
        // 24 moves up to 23.
        if (row == 25) {
            EXPECT_EQ(s.rowText(25), repeat(80, '*'));
            EXPECT_EQ(s.rowText(23)[0], 'X');  // former row 24
        } else {
            EXPECT_EQ(s.rowText(23), repeat(80, '*'));
            EXPECT_EQ(s.rowText(25), repeat(80, ' '));
        }
        EXPECT_EQ(s.rowText(1)[0], 'B');
        EXPECT_EQ(s.rowText(24), repeat(80, ' '));
        EXPECT_EQ(s.cell(24, 1).attr, 0x1F);
        EXPECT_EQ(s.cursorRow(), 24);
        EXPECT_EQ(s.cursorColumn(), 1);
    }
}

TEST(TextScreen, PendingWrapIsResolvedByTheNextCharacterOrLineBreak) {
    TextScreen s;
    s.clearScreen();
    s.moveCursor(3, 1);
    s.putText(repeat(80, 'a'));
    // Column 81 marks a full row whose wrap is still to come; the next character wraps first and
    // then lands in column 1.
    EXPECT_EQ(s.cursorColumn(), 81);
    s.putText("b");
    EXPECT_EQ(s.cell(4, 1).ch, 'b');
    EXPECT_EQ(s.cursorRow(), 4);
    EXPECT_EQ(s.cursorColumn(), 2);

    s.moveCursor(6, 1);
    s.putText(repeat(80, 'a'));
    // The break and the pending wrap count as one step down: row 7, not row 8.
    s.lineBreak();
    EXPECT_EQ(s.cursorRow(), 7);
    EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(TextScreen, TextThatDoesNotFitStartsOnTheNextRowUnlessInColumnOne) {
    TextScreen s;
    s.clearScreen();
    s.moveCursor(5, 75);
    // Only six columns, 75 to 80, are left, so the ten characters move to row 6 undivided.
    s.putText("0123456789");
    EXPECT_EQ(s.rowText(6).substr(0, 10), "0123456789");
    EXPECT_EQ(s.cell(5, 75).ch, ' ');

    s.moveCursor(8, 1);
    s.putText(repeat(85, 'z'));  // from column 1 it wraps instead
    EXPECT_EQ(s.rowText(8), repeat(80, 'z'));
    EXPECT_EQ(s.rowText(9).substr(0, 6), "zzzzz ");

    s.moveCursor(10, 80);
    s.putText("");  // the empty text never breaks the line
    EXPECT_EQ(s.cursorRow(), 10);
    s.putText("q");  // exactly fits
    EXPECT_EQ(s.cell(10, 80).ch, 'q');
    EXPECT_EQ(s.cursorColumn(), 81);
}

TEST(TextScreen, ArgumentsOutOfRangeStopWithIllegalFunctionCall) {
    TextScreen s;
    s.moveCursor(25, 80);  // accepted
    // One step beyond each edge of the 25 by 80 range, and a negative row.
    const std::pair<int, int> badMoves[] = {{26, 1}, {0, 1}, {1, 0}, {1, 81}, {-1, 5}};
    for (const auto& move : badMoves) {
        const int row = move.first, column = move.second;
        EXPECT_EQ(testing::runUntilStop([&] { s.moveCursor(row, column); }),
                  "Illegal function call")
            << row << "," << column << " accepted";
    }
    // The first values past the limits; AttributeFormula shows 31 and 15 still accepted.
    EXPECT_THROW(s.setColors(32, 0), ProgramStop);
    EXPECT_THROW(s.setColors(0, 16), ProgramStop);
    EXPECT_THROW(s.setColors(32), ProgramStop);
    EXPECT_THROW(TextScreen::repeatChar(-1, 205), ProgramStop);
}

TEST(TextScreen, RepeatChar) {
    EXPECT_EQ(TextScreen::repeatChar(0, 205), "");
    EXPECT_EQ(TextScreen::repeatChar(41, 205), std::string(41, '\xCD'));
}

TEST(TextScreen, KeyLabelLine) {
    TextScreen s;
    s.setColors(1, 3);
    s.clearScreen();
    s.moveCursor(4, 7);
    s.toggleKeyLabels();
    std::string expected(80, ' ');
    // Labels start every eight columns, at indices 0, 8 and so on to 64; the tenth needs two
    // characters, at 72 and 73.
    for (int n = 1; n <= 9; ++n) expected[8 * (n - 1)] = static_cast<char>('0' + n);
    expected[72] = '1';
    expected[73] = '0';
    EXPECT_EQ(s.rowText(25), expected);
    EXPECT_EQ(s.cursorRow(), 4);
    EXPECT_EQ(s.cursorColumn(), 7);

    s.setColors(15, 1);
    s.clearScreen();  // the labels are drawn again, in the new colours
    EXPECT_EQ(s.rowText(25), expected);
    EXPECT_EQ(s.cell(25, 1).attr, 0x1F);

    s.toggleKeyLabels();
    EXPECT_EQ(s.rowText(25), std::string(80, ' '));
    EXPECT_FALSE(s.keyLabelsShown());
}

// Moving to the bottom row while the labels are shown switches them off and
// goes on, instead of stopping the program.
TEST(TextScreen, MoveToBottomRowWhileLabelsShownSwitchesThemOff) {
    TextScreen s;
    s.setColors(1, 3);
    s.clearScreen();
    s.toggleKeyLabels();
    s.setColors(15, 1);
    s.moveCursor(25, 1);
    EXPECT_FALSE(s.keyLabelsShown());
    EXPECT_EQ(s.rowText(25), std::string(80, ' '));
    // Column 9 held the second label, so this cell shows that the labels were erased in the new
    // colours.
    EXPECT_EQ(s.cell(25, 9).attr, 0x1F);
    EXPECT_EQ(s.cursorRow(), 25);
    // The break after the text scrolls only the rows above, so the footer remains on row 25.
    s.putLine("footer");
    EXPECT_EQ(s.rowText(25).substr(0, 7), "footer ");
}

TEST(TextScreen, EndProgramSwitchesLabelsOffAndShowsTheCursor) {
    TextScreen s;
    s.setColors(15, 1);
    s.clearScreen();
    s.toggleKeyLabels();
    s.endProgram();
    EXPECT_FALSE(s.keyLabelsShown());
    EXPECT_EQ(s.rowText(25), std::string(80, ' '));
    EXPECT_EQ(s.cursorShape(), CursorShape::terminalOwn);
    EXPECT_EQ(s.cursorRow(), 1);
    EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(TextScreen, StepBack) {
    TextScreen s;
    s.moveCursor(5, 80);
    // Leaves the cursor at column 81 with a wrap pending; stepping back returns to column 80 of
    // the same row.
    s.putText("x");
    s.stepBack();
    EXPECT_EQ(s.cursorColumn(), 80);
    s.moveCursor(5, 1);
    s.stepBack();
    EXPECT_EQ(s.cursorRow(), 4);
    EXPECT_EQ(s.cursorColumn(), 80);
}

}  // namespace
}  // namespace tasvenko
