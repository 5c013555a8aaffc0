// The title screen, the main menu and a calculation screen with its result as
// the real program draws them in a terminal, against pictures written from the
// screens' drawing tables (the forms of expected_screens.hpp).

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/expected_screens.hpp"
#include "support/terminal_run.hpp"

namespace tasvenko::testing {
namespace {

// The terminal shows the screen, apart from the cells of `masked` (row,
// first column, count), whose characters are not compared.
void expectScreen(TerminalRun& run, const ExpectedScreen& expected,
                  std::vector<std::array<int, 3>> masked = {}) {
    ASSERT_EQ(expected.rows.size(), 25u);
    ASSERT_EQ(expected.colours.size(), 25u);
    auto withMask = [&](std::string text) {
        for (auto [row, column, count] : masked)
            text.replace(static_cast<std::size_t>((row - 1) * 82 + column - 1),
                         static_cast<std::size_t>(count), static_cast<std::size_t>(count), '.');
        return text;
    };
    const std::string pictureWanted = withMask(expected.picture());
    const std::string coloursWanted = expected.colourPicture();
    auto picture = [&](const VtermScreen& screen) { return withMask(vtermPicture(screen)); };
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
    expectScreen(run, finishedTitleScreen, {{6, 21, 41}});
}

TEST(Screens, MainMenuAsDrawn) {
    TerminalRun run;
    run.type("\r");
    expectScreen(run, finishedMainMenu);
}

TEST(Screens, CalculationScreenWithItsResult) {
    TerminalRun run;
    run.type("\r1\r2\r3\r");
    expectScreen(run, powerResult);
}

}  // namespace
}  // namespace tasvenko::testing
