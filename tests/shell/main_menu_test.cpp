#include "shell/main_menu.hpp"

#include <gtest/gtest.h>

#include "support/program_run.hpp"

namespace tasvenko {
namespace {

using testing::colourRuns;
using testing::joinRows;
using testing::ProgramRun;
using testing::textPicture;

// The main menu as it waits for the selection: the header scrolled up to row 1.
const std::string finishedMainMenu = joinRows({
    "                            VURN - MERIDANTHOSCOPIX                             |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "         <==========================================================>           |",
    "         H                         MAIN MENU                        H           |",
    "         [==========================================================]           |",
    "                                                                                |",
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
    "                                                                                |",
    "                             Selection is                                       |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                 Make a selection from the MAIN MENU then <ENTER>.              |",
});

// Black on cyan 30, yellow frame 1E, grey panel 70, black shadow 00, blue 1F.
const char* const cyan = "30*80";
const char* const frame = "30*9 1E*60 30*11";
const char* const framed = "30*9 1E*60 00*2 30*9";
const char* const panel = "30*9 70*60 00*2 30*9";
const char* const finishedMenuColours[25] = {
    "1F*80", cyan,
    cyan,    cyan,
    frame,   framed,
    framed,  panel,
    panel,   panel,
    panel,   panel,
    panel,   panel,
    panel,   panel,
    panel,   panel,
    panel,   "30*9 70*33 1F*4 70*23 00*2 30*9",
    panel,   "30*10 00*61 30*9",
    cyan,    "1F*80",
    "1F*80",
};

void expectFinishedMainMenu(const TextScreen& screen) {
    EXPECT_EQ(textPicture(screen), finishedMainMenu);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(colourRuns(screen, row), finishedMenuColours[row - 1]) << "row " << row;
    }
    EXPECT_EQ(screen.cursorRow(), 20);
    EXPECT_EQ(screen.cursorColumn(), 44);
    EXPECT_EQ(screen.attribute(), 0x1F);
}

TEST(MainMenu, FinishedScreenWaitsInTheEntryBox) {
    ProgramRun run("\r");  // the keys end at the menu's entry
    run.runUntilStop();
    ASSERT_TRUE(run.stop);
    expectFinishedMainMenu(run.screen());
    expectFinishedMainMenu(run.scripted.display.last);
}

TEST(MainMenu, IsDrawnAfreshAfterTheNotice) {
    ProgramRun run("\r1.5\r\r");
    run.runUntilStop();
    ASSERT_TRUE(run.stop);
    expectFinishedMainMenu(run.screen());
}

TEST(MainMenu, CommaInTheSelectionIsRefusedBelowTheEntry) {
    ProgramRun run("\r1,2\r7");
    run.runUntilStop();
    const TextScreen& screen = run.screen();
    EXPECT_EQ(screen.rowText(20).substr(43, 3), "1,2");
    EXPECT_EQ(colourRuns(screen, 21), panel);
    EXPECT_EQ(screen.rowText(22), "Redo from start" + std::string(65, ' '));
    EXPECT_EQ(colourRuns(screen, 22), "1F*15 00*56 30*9");
    EXPECT_EQ(screen.rowText(23), "7" + std::string(79, ' '));
    EXPECT_EQ(colourRuns(screen, 23), "1F*1 30*79");
    EXPECT_EQ(screen.cursorRow(), 23);
    EXPECT_EQ(screen.cursorColumn(), 2);
}

const std::string wrongSelectionNotice = joinRows({
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                 You must select 1-10 from the MAIN MENU.                       |",
    "                                                                                |",
    "                 Press <ENTER> to return to the MAIN MENU.                      |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
});

TEST(WrongSelectionNotice, BlueScreenWithABeepWaitsAfterItsPrompt) {
    ProgramRun run("\r1.5\r");  // the keys end at the notice's entry
    run.runUntilStop();
    ASSERT_TRUE(run.stop);
    const TextScreen& screen = run.screen();
    EXPECT_EQ(textPicture(screen), wrongSelectionNotice);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(colourRuns(screen, row), "1F*80") << row;
    EXPECT_EQ(screen.cursorRow(), 13);
    EXPECT_EQ(screen.cursorColumn(), 59);
    EXPECT_EQ(screen.beepCount(), 1);
    EXPECT_EQ(run.scripted.display.bells, 1);
    EXPECT_EQ(textPicture(run.scripted.display.last), wrongSelectionNotice);
}

}  // namespace
}  // namespace tasvenko
