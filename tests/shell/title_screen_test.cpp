#include "shell/title_screen.hpp"

#include <gtest/gtest.h>

#include "support/program_run.hpp"

namespace tasvenko {
namespace {

using testing::colourRuns;
using testing::joinRows;
using testing::ProgramRun;
using testing::textPicture;

// What the user sees while the title screen waits: everything drawn before the
// bottom line stands one row above the row it was written to.
const std::string finishedTitleScreen = joinRows({
    "                         TARNOVELQUISTHAMBERLODRIXWENTAPO                       |",
    "                                                                                |",
    "                                                                                |",
    "                   <=========================================>                  |",
    "                   H            MERIDANTHOSCOPIX             H                  |",
    "                   H       Power relations calculator        H                  |",
    "                   [=========================================]                  |",
    "                                                                                |",
    "                                                                                |",
    "                   <=========================================>                  |",
    "                   H         This program calculates power,  H                  |",
    "                   H current, voltage, or watthours provided H                  |",
    "                   H two of the fore mentioned values are    H                  |",
    "                   H known.                                  H                  |",
    "                   [=========================================]                  |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                            Press <ENTER> to continue.                          |",
});

// Cyan 31, white on blue 1F, yellow frames 1E, black shadows 00.
const char* const cyanRow = "31*80";
const char* const boxFrameRow = "31*19 1E*43 31*18";
const char* const boxTextRow = "31*19 1E*1 1F*41 1E*1 00*2 31*16";
const char* const boxBottomRow = "31*19 1E*43 00*2 31*16";
const char* const shadowRow = "31*21 00*43 31*16";
const char* const finishedTitleColours[25] = {
    "1F*80",      cyanRow,   cyanRow,     boxFrameRow, boxTextRow, boxTextRow, boxBottomRow,
    shadowRow,    cyanRow,   boxFrameRow, boxTextRow,  boxTextRow, boxTextRow, boxTextRow,
    boxBottomRow, shadowRow, cyanRow,     cyanRow,     cyanRow,    cyanRow,    cyanRow,
    cyanRow,      cyanRow,   "1F*80",     "1F*80",
};

TEST(TitleScreen, FinishedScreenWaitsAfterContinue) {
    ProgramRun run("");  // the keys end at the title's entry
    run.runUntilStop();

    ASSERT_TRUE(run.stop);
    EXPECT_EQ(textPicture(run.screen()), finishedTitleScreen);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(colourRuns(run.screen(), row), finishedTitleColours[row - 1]) << "row " << row;
    }
    EXPECT_EQ(run.screen().cursorRow(), 25);
    EXPECT_EQ(run.screen().cursorColumn(), 55);
    EXPECT_EQ(run.screen().foreground(), 15);
    EXPECT_EQ(run.screen().background(), 1);
    // The screen the user was shown while the entry waited.
    EXPECT_EQ(textPicture(run.scripted.display.last), finishedTitleScreen);
}

TEST(TitleScreen, AnyEntryLeadsToTheMainMenu) {
    for (const char* typed : {"\r", "M\r", "10\r", "hello there\r", "1,2\r\r"}) {
        SCOPED_TRACE(::testing::PrintToString(typed));
        ProgramRun run(typed);  // the keys end at the menu's entry
        run.runUntilStop();
        EXPECT_EQ(run.screen().rowText(6).substr(35, 9), "MAIN MENU");
        EXPECT_EQ(run.screen().cursorRow(), 20);
        EXPECT_EQ(run.screen().cursorColumn(), 44);
    }
}

}  // namespace
}  // namespace tasvenko
