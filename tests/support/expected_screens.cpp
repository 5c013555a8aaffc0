/*
 * Five waiting screens are held as tables, and a drawn screen model is checked against one of
 * them. Each table is a positional initialiser: 25 text rows, 25 colour rows, then the cursor's
 * row and column, so swapping the two lists or the two numbers still compiles. The text tables
 * copy blankRow, which is ready in time because the included header defines it earlier in this
 * same source; globals of other sources have no such order and should not read the tables while
 * they are being initialised. The check makes sure a table is complete before it compares
 * characters, colours and cursor.
 */
#include "support/expected_screens.hpp"

#include <gtest/gtest.h>

namespace tasvenko::testing {

// The title screen waiting after "continue.": everything drawn before the
// bottom line stands one row above the row it was written to. Row 6 holds the
// second title line, which is this program's own choice.
const ExpectedScreen finishedTitleScreen = {
    {
        "                         TARNOVELQUISTHAMBERLODRIXWENTAPO                       |",
        blankRow,
        blankRow,
        "                   <=========================================>                  |",
        "                   H            MERIDANTHOSCOPIX             H                  |",
        "                   H       Power relations calculator        H                  |",
        "                   [=========================================]                  |",
        blankRow,
        blankRow,
        "                   <=========================================>                  |",
        "                   H         This program calculates power,  H                  |",
        "                   H current, voltage, or watthours provided H                  |",
        "                   H two of the fore mentioned values are    H                  |",
        "                   H known.                                  H                  |",
        "                   [=========================================]                  |",
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        "                            Press <ENTER> to continue.                          |",
    },
    {
        "1F*80",
        "31*80",
        "31*80",
        "31*19 1E*43 31*18",
        "31*19 1E*1 1F*41 1E*1 00*2 31*16",
        "31*19 1E*1 1F*41 1E*1 00*2 31*16",
        "31*19 1E*43 00*2 31*16",
        "31*21 00*43 31*16",
        "31*80",
        "31*19 1E*43 31*18",
        "31*19 1E*1 1F*41 1E*1 00*2 31*16",
        "31*19 1E*1 1F*41 1E*1 00*2 31*16",
        "31*19 1E*1 1F*41 1E*1 00*2 31*16",
        "31*19 1E*1 1F*41 1E*1 00*2 31*16",
        "31*19 1E*43 00*2 31*16",
        "31*21 00*43 31*16",
        "31*80",
        "31*80",
        "31*80",
        "31*80",
        "31*80",
        "31*80",
        "31*80",
        "1F*80",
        "1F*80",
    },
    25,
    55,
};

// The main menu waiting for the selection: the header scrolled up to row 1,
// the cursor in the entry box.
const ExpectedScreen finishedMainMenu = {
    {
        "                            VURN - MERIDANTHOSCOPIX                             |",
        blankRow,
        blankRow,
        blankRow,
        "         <==========================================================>           |",
        "         H                         MAIN MENU                        H           |",
        "         [==========================================================]           |",
        blankRow,
        "          (1) Find POWER when CURRENT and VOLTAGE is known(DC only).            |",
        "          (2) Find POWER when CURRENT and RESISTANCE is known.                  |",
        "          (3) Find POWER when VOLTAGE and RESISTANCE is known.                  |",
        "          (4) Find CURRENT when POWER and VOLTAGE is known.                     |",
        "          (5) Find CURRENT when POWER and RESISTANCE is known.                  |",
        "          (6) Find VOLTAGE when POWER and CURRENT is known.                     |",
        "          (7) Find VOLTAGE when POWER and RESISTANCE is known.                  |",
        "          (8) Find WATTHOURS when POWER and TIME is known.                      |",
        "          (9) Find POWER when WATTHOURS and TIME is known.                      |",
        "          (10) Exit this program.                                               |",
        blankRow,
        "                             Selection is                                       |",
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        "                 Make a selection from the MAIN MENU then <ENTER>.              |",
    },
    {
        "1F*80",
        "30*80",
        "30*80",
        "30*80",
        "30*9 1E*60 30*11",
        "30*9 1E*60 00*2 30*9",
        "30*9 1E*60 00*2 30*9",
        "30*9 70*60 00*2 30*9",
        "30*9 70*60 00*2 30*9",
        "30*9 70*60 00*2 30*9",
        "30*9 70*60 00*2 30*9",
        "30*9 70*60 00*2 30*9",
        "30*9 70*60 00*2 30*9",
        "30*9 70*60 00*2 30*9",
        "30*9 70*60 00*2 30*9",
        "30*9 70*60 00*2 30*9",
        "30*9 70*60 00*2 30*9",
        "30*9 70*60 00*2 30*9",
        "30*9 70*60 00*2 30*9",
        "30*9 70*33 1F*4 70*23 00*2 30*9",
        "30*9 70*60 00*2 30*9",
        "30*10 00*61 30*9",
        "30*80",
        "1F*80",
        "1F*80",
    },
    20,
    44,
};

// Screen 1 with 2 amps and 3 volts, waiting at the final prompt: 6 Watts. The
// final prompt stands over the bottom line, whose last blank stays in column 80.
const ExpectedScreen powerFromTwoAmpsAndThreeVolts = {
    {
        "                            VURN - MERIDANTHOSCOPIX                             |",
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        "                                  FIND POWER                                    |",
        blankRow,
        "                  Current (in amps)=  2                                         |",
        blankRow,
        blankRow,
        "                  Voltage (in volts )=  3                                       |",
        blankRow,
        "                          Power=  6 Watts                                       |",
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        "                     Press <ENTER> to return to the MAIN MENU.                  |",
    },
    {
        "1F*80",
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "30*17 1F*45 30*18",
        "30*17 70*45 30*18",
        "30*17 70*20 1F*10 70*15 30*18",
        "30*17 70*45 30*18",
        "30*17 70*45 30*18",
        "30*17 70*22 1F*11 70*12 30*18",
        "30*17 70*45 30*18",
        "30*17 70*16 1F*9 70*20 30*18",
        "30*17 70*45 30*18",
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "1F*80",
        "1F*80",
    },
    25,
    80,
};

// Screen 4 with 1 watt and 4 volts, waiting at the final prompt: the header
// scrolled to row 1 by the bottom line's line break, the title, both fields
// with what was typed in their boxes, the result block with 250 ma, a blue
// row 24 and the final prompt.
const ExpectedScreen currentFromOneWattAndFourVolts = {
    {
        "                            VURN - MERIDANTHOSCOPIX                             |",
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        "                                 FIND CURRENT                                   |",
        blankRow,
        "                  Power (in watts)=  1                                          |",
        blankRow,
        blankRow,
        "                  Voltage (in volts RMS)=  4                                    |",
        blankRow,
        "                          Current=  250 ma                                      |",
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        "                     Press <ENTER> to return to the MAIN MENU.                  |",
    },
    {
        "1F*80",                          // 1 header
        "30*80",                          // 2
        "30*80",                          // 3
        "30*80",                          // 4
        "30*80",                          // 5
        "30*17 1F*45 30*18",              // 6 title
        "30*17 70*45 30*18",              // 7
        "30*17 70*19 1F*10 70*16 30*18",  // 8 power, box 37 to 46
        "30*17 70*45 30*18",              // 9
        "30*17 70*45 30*18",              // 10
        "30*17 70*25 1F*11 70*9 30*18",   // 11 voltage, box 43 to 53
        "30*17 70*45 30*18",              // 12
        "30*17 70*18 1F*8 70*19 30*18",   // 13 result, 36 to 43
        "30*17 70*45 30*18",              // 14
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "1F*80",  // 24
        "1F*80",  // 25 final prompt
    },
    25,
    80,
};

// Screen 8 with 250 watts for 4 hours: 1000 watthours, shown as 1 with
// "Kilowatthours ", waiting at the final prompt. The panel stands one column
// further right than on screens 1 to 5, and the time field has no blank row
// above its label.
const ExpectedScreen watthoursFrom250WattsFor4Hours = {
    {
        "                            VURN - MERIDANTHOSCOPIX                             |",
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        "                                FIND WATTHOURS                                  |",
        blankRow,
        "                   Power (in watts)=  250                                       |",
        blankRow,
        "                   Time (in hours)=  4                                          |",
        blankRow,
        blankRow,
        "                           Watthours=  1 Kilowatthours                          |",
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        blankRow,
        "                     Press <ENTER> to return to the MAIN MENU.                  |",
    },
    {
        "1F*80",
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "30*18 1F*45 30*17",
        "30*18 70*45 30*17",
        "30*18 70*19 1F*10 70*16 30*17",
        "30*18 70*45 30*17",
        "30*18 70*18 1F*11 70*16 30*17",
        "30*18 70*45 30*17",
        "30*18 70*45 30*17",
        "30*18 70*20 1F*17 70*8 30*17",
        "30*18 70*45 30*17",
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "30*80",
        "1F*80",
        "1F*80",
    },
    25,
    80,
};

// A wrong table length ends the check at once, while a wrong character, colour or cursor is
// recorded and the remaining comparisons still run, so one call can report several differences.
// The ASSERT macros return from this function only, which is why it must stay void; the calling
// test goes on with its next statement. Failures carry the line in this function and not the line
// of the call, so a test that calls it for several cases needs a SCOPED_TRACE to tell them apart.
void expectShows(const TextScreen& screen, const ExpectedScreen& expected) {
    // One row too few would move every row below it up by one and show as a long list of
    // differences; the count names the cause instead. Such a slip is easy to miss in a run of
    // blankRow lines, as in rows 16 to 24 of the title screen. Only the number of rows is checked
    // here: a row of 79 characters before its bar passes and fails in the picture comparison
    // below.
    ASSERT_EQ(expected.rows.size(), 25u);
    // The colours are a separate list, so a complete text table says nothing about them. This has
    // to be fatal: the loop below indexes the list without a bounds check, and a short one would
    // be read past its end. The 25 must cover screenRows, so a change of the screen's height has
    // to change both counts and all the tables.
    ASSERT_EQ(expected.colours.size(), 25u);
    // The whole screen is compared as one string, so a failure prints the complete picture and not
    // a single row. The bar after column 80 of each expected row makes trailing blanks count and
    // shows a row of the wrong width. Colours do not appear here: the black shadow beside and
    // below a box is plain blanks in the text, and only the colour comparison can find it missing.
    EXPECT_EQ(textPicture(screen), expected.picture());
    // Screen rows count from 1 and the list from 0, so row 1 is compared with colours[0] and row
    // 25 with colours[24].
    for (int row = 1; row <= screenRows; ++row) {
        // Runs are compared as text, so neighbouring cells of one colour must be written as a
        // single run: 1F*40 1F*40 does not match 1F*80. The counts of a row add up to 80. Row 5 of
        // the title screen is 19 + 1 + 41 + 1 + 2 + 16, which puts the yellow frame in columns 20
        // and 62 and the shadow in 63 and 64. The row number is added because the same runs occur
        // in many rows and would not tell which one failed.
        EXPECT_EQ(colourRuns(screen, row), expected.colours[static_cast<std::size_t>(row - 1)])
            << "row " << row;
    }
    // Neither the text nor the colours show where the cursor stands, so it is compared on its own,
    // row and column apart to tell which is wrong. Both count from 1.
    EXPECT_EQ(screen.cursorRow(), expected.cursorRow);
    // The column follows from the text on the title screen: 28 blanks and the 26 characters of the
    // prompt end in column 54, so the cursor waits in 55. In the main menu it follows from the
    // colours: 9 + 33 cells precede the entry box, which covers columns 43 to 46, and the cursor
    // waits in its second cell, 44.
    EXPECT_EQ(screen.cursorColumn(), expected.cursorColumn);
}

}  // namespace tasvenko::testing
