/*
 * Checks the main menu and the wrong-selection notice as they stand while waiting for an entry.
 * Each test types just enough keys to reach the screen, lets the input run out there, and compares
 * the screen model, in two tests also the last frame sent to the display, with a picture written
 * by hand.
 */
#include "shell/main_menu.hpp"

#include <gtest/gtest.h>

#include "support/expected_screens.hpp"
#include "support/program_run.hpp"

namespace tasvenko {
namespace {

using testing::blankRow;
using testing::colourRuns;
using testing::expectShows;
using testing::finishedMainMenu;
using testing::joinRows;
using testing::ProgramRun;
using testing::textPicture;

// The attribute is checked separately because it is the colour of the next text written, which the
// picture does not show.
void expectFinishedMainMenu(const TextScreen& screen) {
    expectShows(screen, finishedMainMenu);
    EXPECT_EQ(screen.attribute(), 0x1F);
}

TEST(MainMenu, FinishedScreenWaitsInTheEntryBox) {
    ProgramRun run("\r");  // the keys end at the menu's entry
    run.runUntilStop();
    ASSERT_NE(run.stop, "");
    expectFinishedMainMenu(run.screen());
    expectFinishedMainMenu(run.scripted.display.last);
}

// The notice turns the whole screen blue, so anything the menu failed to draw again would show up
// here.
TEST(MainMenu, IsDrawnAfreshAfterTheNotice) {
    ProgramRun run("\r1.5\r\r");
    run.runUntilStop();
    ASSERT_NE(run.stop, "");
    expectFinishedMainMenu(run.screen());
}

// The message and the new entry use the current attribute 1F, and only in the cells they write: 15
// for "Redo from start" and one for the 7. The new entry starts in column 1 of row 23, outside the
// box.
TEST(MainMenu, CommaInTheSelectionIsRefusedBelowTheEntry) {
    ProgramRun run("\r1,2\r7");
    run.runUntilStop();
    const TextScreen& screen = run.screen();
    EXPECT_EQ(screen.rowText(20).substr(43, 3), "1,2");
    EXPECT_EQ(colourRuns(screen, 21), "30*9 70*60 00*2 30*9");  // the panel goes on
    EXPECT_EQ(screen.rowText(22), "Redo from start" + std::string(65, ' '));
    EXPECT_EQ(colourRuns(screen, 22), "1F*15 00*56 30*9");
    EXPECT_EQ(screen.rowText(23), "7" + std::string(79, ' '));
    EXPECT_EQ(colourRuns(screen, 23), "1F*1 30*79");
    EXPECT_EQ(screen.cursorRow(), 23);
    EXPECT_EQ(screen.cursorColumn(), 2);
}

// The bar closes each row at column 81, which keeps the trailing blanks visible. The texts are on
// rows 11 and 13.
const std::string wrongSelectionNotice = joinRows({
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
    "                 You must select 1-10 from the MAIN MENU.                       |",
    blankRow,
    "                 Press <ENTER> to return to the MAIN MENU.                      |",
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
    blankRow,
});

TEST(WrongSelectionNotice, BlueScreenWithABeepWaitsAfterItsPrompt) {
    ProgramRun run("\r1.5\r");  // the keys end at the notice's entry
    run.runUntilStop();
    ASSERT_NE(run.stop, "");
    const TextScreen& screen = run.screen();
    EXPECT_EQ(textPicture(screen), wrongSelectionNotice);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(colourRuns(screen, row), "1F*80") << row;
    EXPECT_EQ(screen.cursorRow(), 13);
    // The prompt is 41 characters long from column 18, so it ends in column 58 and the entry waits
    // in 59.
    EXPECT_EQ(screen.cursorColumn(), 59);
    EXPECT_EQ(run.console().beepCount(), 1);
    // The console counts the beep and the display must also receive it, once.
    EXPECT_EQ(run.scripted.display.bells, 1);
    EXPECT_EQ(textPicture(run.scripted.display.last), wrongSelectionNotice);
}

}  // namespace
}  // namespace tasvenko
