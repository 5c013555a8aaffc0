#pragma once
// Whole screens as the user sees them while they wait for an entry, written by
// hand from the screens' drawing tables, and the comparison of a screen model
// with one. Box characters: < ╔  > ╗  [ ╚  ] ╝  = ═  H ║. Colours: 31 blue on
// cyan, 30 black on cyan, 1F white on blue, 1E yellow on blue, 70 black on
// grey, 00 black.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_console.hpp"

namespace tasvenko::testing {

struct ExpectedScreen {
    std::vector<std::string> rows;     // 25 rows of 80 characters and '|'
    std::vector<std::string> colours;  // 25 rows of colour runs
    int cursorRow;
    int cursorColumn;

    // In the forms of textPicture and of colourRuns row by row.
    std::string picture() const { return joinRows(rows); }
    std::string colourPicture() const { return joinRows(colours); }
};

inline const std::string blankRow = std::string(80, ' ') + "|";

// The title screen waiting after "continue.": everything drawn before the
// bottom line stands one row above the row it was written to. Row 6 holds the
// second title line, which is this program's own choice.
inline const ExpectedScreen finishedTitleScreen = {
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
inline const ExpectedScreen finishedMainMenu = {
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

// The screen model shows the expected screen: its characters, the colours of
// every row and the cursor.
inline void expectShows(const TextScreen& screen, const ExpectedScreen& expected) {
    ASSERT_EQ(expected.rows.size(), 25u);
    ASSERT_EQ(expected.colours.size(), 25u);
    EXPECT_EQ(textPicture(screen), expected.picture());
    for (int row = 1; row <= screenRows; ++row) {
        EXPECT_EQ(colourRuns(screen, row), expected.colours[static_cast<std::size_t>(row - 1)])
            << "row " << row;
    }
    EXPECT_EQ(screen.cursorRow(), expected.cursorRow);
    EXPECT_EQ(screen.cursorColumn(), expected.cursorColumn);
}

}  // namespace tasvenko::testing
