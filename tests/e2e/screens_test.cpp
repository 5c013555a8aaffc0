// The title screen, the main menu and a calculation screen with its result as
// the real program draws them in a terminal, against pictures written from the
// screens' drawing tables. Box characters: < ╔  > ╗  [ ╚  ] ╝  = ═  H ║.
// Colours: 31 blue on cyan, 30 black on cyan, 1F white on blue, 1E yellow on
// blue, 70 black on grey, 00 black.

#include <gtest/gtest.h>

#include <vector>

#include "support/terminal_run.hpp"

namespace tasvenko::testing {
namespace {

struct ExpectedScreen {
    std::vector<std::string> rows;     // 25 rows of 80 characters and '|'
    std::vector<std::string> colours;  // 25 rows of colour runs
    int cursorRow;
    int cursorColumn;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// The terminal shows the screen, apart from the cells of `masked` (row,
// first column, count), whose characters are not compared.
void expectScreen(TerminalRun& run, const ExpectedScreen& expected,
                  std::vector<std::array<int, 3>> masked = {}) {
    ASSERT_EQ(expected.rows.size(), 25u);
    ASSERT_EQ(expected.colours.size(), 25u);
    const std::string pictureWanted = joined(expected.rows);
    const std::string coloursWanted = joined(expected.colours);
    auto picture = [&](const VtermScreen& screen) {
        std::string text = vtermPicture(screen);
        for (auto [row, column, count] : masked)
            text.replace(static_cast<std::size_t>((row - 1) * 82 + column - 1),
                         static_cast<std::size_t>(count), static_cast<std::size_t>(count), '.');
        return text;
    };
    auto shows = [&](const VtermScreen& screen) {
        return picture(screen) == pictureWanted && vtermColourPicture(screen) == coloursWanted &&
               screen.cursorVisible() && screen.cursorRow() == expected.cursorRow &&
               screen.cursorColumn() == expected.cursorColumn;
    };
    run.waitUntil(shows);
    EXPECT_EQ(picture(run.vterm), pictureWanted);
    EXPECT_EQ(vtermColourPicture(run.vterm), coloursWanted);
    EXPECT_TRUE(run.vterm.cursorVisible());
    EXPECT_EQ(run.vterm.cursorRow(), expected.cursorRow);
    EXPECT_EQ(run.vterm.cursorColumn(), expected.cursorColumn);
}

const std::string blankRow = std::string(80, ' ') + "|";

const ExpectedScreen titleScreen = {
    {
        "                         TARNOVELQUISTHAMBERLODRIXWENTAPO                       |",
        blankRow,
        blankRow,
        "                   <=========================================>                  |",
        "                   H            MERIDANTHOSCOPIX             H                  |",
        "                   H.........................................H                  |",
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

const ExpectedScreen mainMenu = {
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

// Screen 1 with 2 amps and 3 volts: 6 Watts, waiting at the final prompt.
const ExpectedScreen powerResult = {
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

TEST(Screens, TitleScreenAsDrawn) {
    TerminalRun run;
    // The second line of the first box is the program's own; only its colours count.
    expectScreen(run, titleScreen, {{6, 21, 41}});
}

TEST(Screens, MainMenuAsDrawn) {
    TerminalRun run;
    run.type("\r");
    expectScreen(run, mainMenu);
}

TEST(Screens, CalculationScreenWithItsResult) {
    TerminalRun run;
    run.type("\r1\r2\r3\r");
    expectScreen(run, powerResult);
}

}  // namespace
}  // namespace tasvenko::testing
