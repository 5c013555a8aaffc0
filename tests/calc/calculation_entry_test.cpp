/*
 * Tests how the calculation screens treat what is typed into their two fields: refusals, retries,
 * the way back to the menu and an overflowing number. Each test feeds a string of keys to
 * runCalculation, where \r is the Enter key, and then inspects the run that results. A run may be
 * waiting for more input, have returned or have ended in a stop, and the tests check which before
 * or along with the screen. Texts, colours, cursor and bell count are compared with fixed
 * expectations or with a second run.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/calculation_run.hpp"

namespace tasvenko::testing {
namespace {

const std::string blankBlock(45, ' ');
const char* const tryAgainBlock = " Press <ENTER> to try agian.                 ";

// One refused entry: where it is typed and what the label row then shows. The row and column are
// written out here and not taken from the spec, so a field that moves makes the test fail.
struct RefusalCase {
    int screen;
    bool secondField;
    const char* entry;
    int row, column;           // where the label row of the field begins
    const char* messageBlock;  // the label row once the message stands over it
};

// Zero and negative values have separate messages. "-0" counts as zero, as do an empty entry and
// one that is no number. "1e-50" is positive as typed but lies below the smallest single-precision
// value, about 1.4e-45, and so becomes 0 as well.
const RefusalCase refusals[] = {
    {1, false, "-3", 8, 18, " Current must be a positive value.           "},
    {1, false, "-0", 8, 18, " Current can't be 0.                         "},
    {1, false, "", 8, 18, " Current can't be 0.                         "},
    {1, false, "abc", 8, 18, " Current can't be 0.                         "},
    {1, false, "1e-50", 8, 18, " Current can't be 0.                         "},
    {5, true, "-3", 11, 18, " Resistance must be a positive value.        "},
    {6, true, "0", 10, 19, " Current can't be 0.                         "},
    {9, false, "-1", 8, 19, " Watthours must be a positive value.         "},
};

// A refusal in the second field can be reached after the first has accepted a value, so a plain 2
// is entered there first.
std::string typedBefore(const RefusalCase& c) {
    return c.secondField ? "2\r" : "";
}

const QuantityField& fieldOf(const RefusalCase& c) {
    const CalculationSpec& spec = calculationSpec(c.screen);
    return c.secondField ? spec.second : spec.first;
}

TEST(CalculationEntry, RefusedValueShowsMessageAndTryAgainPrompt) {
    for (const RefusalCase& c : refusals) {
        SCOPED_TRACE(::testing::Message()
                     << "screen " << c.screen << (c.secondField ? " second" : " first")
                     << " field: '" << c.entry << "'");
        const int column = c.column;
        const int row = c.row;
        const CalculationRun run = runCalculation(c.screen, typedBefore(c) + c.entry + "\r");
        // The ASSERT ends the whole test at the first run that is not waiting, since a screen in
        // another state would make the checks below meaningless.
        ASSERT_TRUE(run.waitsForInput()) << run.stop;
        EXPECT_EQ(run.bells, 1);
        EXPECT_EQ(run.text(row, column, blockWidth), c.messageBlock);
        EXPECT_EQ(run.text(row + 1, column, blockWidth), tryAgainBlock);
        for (int offset = 0; offset < blockWidth; ++offset) {
            // The message covers the whole entry box.
            EXPECT_EQ(run.attr(row, column + offset), grey) << "column " << column + offset;
            EXPECT_EQ(run.attr(row + 1, column + offset), grey) << "column " << column + offset;
        }
        EXPECT_EQ(run.screen.cursorRow(), row + 1);
        // The prompt text with its leading space is 28 characters long, so the cursor stands right
        // behind it: column 46 for a block that starts in column 18.
        EXPECT_EQ(run.screen.cursorColumn(), column + 28);
    }
}

// Enter at the try-again prompt redraws the field's block from its first row,
// with an empty box, and asks again.
TEST(CalculationEntry, FieldIsRedrawnEmptyAfterTheTryAgainPrompt) {
    for (const RefusalCase& c : refusals) {
        SCOPED_TRACE(::testing::Message()
                     << "screen " << c.screen << (c.secondField ? " second" : " first")
                     << " field: '" << c.entry << "'");
        const QuantityField& field = fieldOf(c);
        const int column = c.column;
        const int row = c.row;
        // The first Enter submits the refused value and the second answers the prompt. The words
        // typed there must vanish without being taken as a value, which is why the bell count
        // stays at 1.
        const CalculationRun run =
            runCalculation(c.screen, typedBefore(c) + c.entry + "\rtyped at the prompt\r");
        ASSERT_TRUE(run.waitsForInput()) << run.stop;
        EXPECT_EQ(run.bells, 1);
        // Some fields own a blank row above the label, and it belongs to the redrawn block.
        if (field.blankRowAbove) {
            EXPECT_EQ(run.text(row - 1, column, blockWidth), blankBlock);
        }
        EXPECT_EQ(run.text(row, column, blockWidth), field.label);
        EXPECT_EQ(run.text(row + 1, column, blockWidth), blankBlock);
        for (int col = column; col < column + blockWidth; ++col) {
            const bool inBox = col >= field.boxColumn && col < field.boxColumn + field.boxWidth;
            EXPECT_EQ(run.attr(row, col), inBox ? white : grey) << "column " << col;
        }
        EXPECT_EQ(run.screen.cursorRow(), row);
        EXPECT_EQ(run.screen.cursorColumn(), field.boxColumn + 1);
    }
}

// The second field's label stands on row 11 on screens 1 to 5 and on row 10 on
// screens 6 to 9; its try-again prompt on the row below.
TEST(CalculationEntry, SecondFieldRefusalRowOnEveryScreen) {
    for (int screen = 1; screen <= calculationCount; ++screen) {
        SCOPED_TRACE(::testing::Message() << "screen " << screen);
        const int row = screen <= 5 ? 11 : 10;
        const int column = screen <= 5 ? 18 : 19;
        const CalculationRun run = runCalculation(screen, "2\r0\r");
        ASSERT_TRUE(run.waitsForInput()) << run.stop;
        EXPECT_EQ(run.bells, 1);
        EXPECT_EQ(run.text(row + 1, column, blockWidth), tryAgainBlock);
        // The quantity's name differs from screen to screen, so the common end of the message is
        // looked for.
        EXPECT_NE(run.screen.rowText(row).find("can't be 0."), std::string::npos);
    }
}

TEST(CalculationEntry, RetryOfTheSecondFieldKeepsTheFirstValue) {
    const CalculationRun retrying = runCalculation(1, "2\r-3\r\r");
    ASSERT_TRUE(retrying.waitsForInput()) << retrying.stop;
    EXPECT_EQ(retrying.text(8, 18, blockWidth), " Current (in amps)=  2                       ");
    // Each run is an attribute in hexadecimal and a count of columns. The grey block takes columns
    // 18 to 62 (20 + 10 + 15 = 45), with the entry box in columns 38 to 47.
    EXPECT_EQ(colourRuns(retrying.screen, 8), "30*17 70*20 1F*10 70*15 30*18");
    EXPECT_EQ(retrying.text(11, 18, blockWidth), " Voltage (in volts )=                        ");

    // The same keys again with a valid 3 added: 2 * 3 gives 6 watts, which needs the first value
    // to have survived the retry.
    const CalculationRun done = runCalculation(1, "2\r-3\r\r3\r");
    ASSERT_TRUE(done.waitsForInput()) << done.stop;
    EXPECT_EQ(done.text(13, 34, 9), " 6 Watts ");
}

// In a field this M would leave the screen. At the prompt it merely answers, and the cursor is
// back in the first box.
TEST(CalculationEntry, MAtTheTryAgainPromptDoesNotLeave) {
    const CalculationRun run = runCalculation(1, "-3\rM\r");
    ASSERT_TRUE(run.waitsForInput()) << run.stop;
    EXPECT_EQ(run.text(8, 18, blockWidth), " Current (in amps)=                          ");
    EXPECT_EQ(run.screen.cursorRow(), 8);
    EXPECT_EQ(run.screen.cursorColumn(), 39);
}

// An entry that begins with m or M leaves the screen at once: comparing with
// the screen just before that Enter shows that nothing more was drawn.
TEST(CalculationEntry, MenuEscapeFromEitherBox) {
    // The first letter decides and what follows it is ignored; the " m" case shows that a leading
    // blank is skipped.
    const char* const escapes[] = {"M", "m", "m5", " m", "Menu"};
    // With nothing before it the entry goes into the first box, and after "2\r" into the second.
    for (const char* before : {"", "2\r"}) {
        for (const char* entry : escapes) {
            SCOPED_TRACE(::testing::Message() << "'" << before << entry << "'");
            const std::string typed = std::string(before) + entry;
            const CalculationRun waiting = runCalculation(1, typed);
            const CalculationRun left = runCalculation(1, typed + "\r");
            ASSERT_TRUE(waiting.waitsForInput()) << waiting.stop;
            ASSERT_TRUE(left.returned) << left.stop;
            EXPECT_EQ(textPicture(left.screen), textPicture(waiting.screen));
            for (int row = 1; row <= screenRows; ++row) {
                EXPECT_EQ(colourRuns(left.screen, row), colourRuns(waiting.screen, row))
                    << "row " << row;
            }
            EXPECT_EQ(left.bells, 0);
            EXPECT_EQ(left.screen.attribute(), grey);
        }
    }
}

// 1e39 exceeds the largest single-precision value, about 3.4e38. The stop comes with no bell and
// no prompt on row 9, and row 11 is still plain background because the second field was never
// drawn.
TEST(CalculationEntry, EntryTooLargeForSinglePrecisionStopsBeforeAnyTest) {
    const CalculationRun run = runCalculation(1, "1e39\r");
    EXPECT_EQ(run.stop, failure::overflow);
    EXPECT_EQ(run.bells, 0);
    EXPECT_EQ(run.text(8, 18, blockWidth), " Current (in amps)=  1e39                    ");
    EXPECT_EQ(run.text(9, 18, blockWidth), blankBlock);
    EXPECT_EQ(colourRuns(run.screen, 11), "30*80");
}

}  // namespace
}  // namespace tasvenko::testing
