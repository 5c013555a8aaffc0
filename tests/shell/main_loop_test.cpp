/*
 * Runs the whole program in-process on scripted keys and checks where each main menu selection
 * leads and how the program ends. The keys start at the title screen; once they are used up, the
 * entry then waiting stops with "Input past end of file", and the address of that stop tells which
 * step was reached. The MainLoop tests follow selections to the calculation screens, the notice
 * and the exit. The MainLoopStops tests check what the end sequence leaves on the screen or in a
 * redirected output, which depends on whether standard input and output are the console.
 */
#include "shell/main_loop.hpp"

#include <gtest/gtest.h>

#include "core/io/end_sequence.hpp"
#include "support/program_run.hpp"

namespace tasvenko {
namespace {

using testing::colourRuns;
using testing::ProgramRun;

// Where the stops of each step are reported.
constexpr const char* titleScreenPlace = "1A2C:0035";
// Reported when the keys end before Enter has closed the selection's entry, as after "\r4".
constexpr const char* mainMenuPlace = "1A2C:004A";
// Reported when the entry is complete but reading it as a number fails, as with 1e400.
constexpr const char* selectionPlace = "1A2C:0059";
constexpr const char* noticePlace = "1A2C:0131";

// The first Enter leaves the title screen and the last one ends the selection: "4" becomes
// "\r4\r", with no key left over for the screen that follows.
std::string afterTitle(std::string_view selection) {
    return "\r" + std::string(selection) + "\r";
}

TEST(MainLoop, SelectionsOneToNineStartTheirCalculationScreens) {
    // The title each screen writes on row 6 from its panel column.
    struct Case {
        const char* selection;
        // Counted from 1 like all screen columns here, while substr counts from 0: column 18 is
        // read from index 17.
        int panelColumn;
        const char* title;
        const char* place;
    } cases[] = {
        {"1", 18, "                 FIND POWER                  ", "1A2C:0082"},
        {"2", 18, "                 FIND POWER                  ", "1A2C:0095"},
        {"3", 18, "                 FIND POWER                  ", "1A2C:00A8"},
        {"4", 18, "                FIND CURRENT                 ", "1A2C:00BB"},
        {"5", 18, "                FIND CURRENT                 ", "1A2C:00CE"},
        {"6", 19, "                FIND VOLTAGE                 ", "1A2C:00E1"},
        {"7", 19, "                FIND VOLTAGE                 ", "1A2C:00F4"},
        {"8", 19, "              FIND WATTHOURS                 ", "1A2C:0107"},
        {"9", 19, "                FIND POWER                   ", "1A2C:011A"},
        // Texts that read as exactly 1.
        {"1.0", 18, "                 FIND POWER                  ", "1A2C:0082"},
        {"01", 18, "                 FIND POWER                  ", "1A2C:0082"},
        {"+1", 18, "                 FIND POWER                  ", "1A2C:0082"},
        {"10e-1", 18, "                 FIND POWER                  ", "1A2C:0082"},
        {"1 watt", 18, "                 FIND POWER                  ", "1A2C:0082"},
        {"3 phase", 18, "                 FIND POWER                  ", "1A2C:00A8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        ProgramRun run(afterTitle(c.selection));  // the keys end in the screen's first entry
        run.runUntilStop();
        ASSERT_NE(run.stop, "");
        EXPECT_EQ(run.stop, "Input past end of file");
        EXPECT_EQ(run.location(), c.place);
        EXPECT_EQ(run.screen().rowText(6).substr(c.panelColumn - 1, 45), c.title);
        EXPECT_EQ(run.console().beepCount(), 0);  // no notice
    }
}

// None of these reads as a whole number from 1 to 10. 1.5 and 9.0000001 must not be rounded to a
// neighbouring selection, and letters or blanks select nothing.
TEST(MainLoop, OtherSelectionsBringTheNotice) {
    for (const char* selection :
         {"1.5", "0", "-1", "11", "m", "M", "", "   ", "abc", "9.0000001"}) {
        // PrintToString puts quotes round the text, so the empty and the blank selection can be
        // told apart in a failure report.
        SCOPED_TRACE(::testing::PrintToString(selection));
        ProgramRun run(afterTitle(selection));  // the keys end at the notice's entry
        run.runUntilStop();
        ASSERT_NE(run.stop, "");
        EXPECT_EQ(run.location(), noticePlace);
        EXPECT_EQ(run.screen().rowText(11).substr(17, 40),
                  "You must select 1-10 from the MAIN MENU.");
        EXPECT_EQ(run.console().beepCount(), 1);
    }
}

TEST(MainLoop, TenEndsTheProgramOnABlueScreen) {
    // Each text reads as 10: the blank inside "1 0" is passed over, and so is the x behind "10x".
    for (const char* selection : {"10", "1e1", "1 0", "10x", "10.0"}) {
        SCOPED_TRACE(selection);
        ProgramRun run(afterTitle(selection));
        EXPECT_EQ(run.runToEnd(), 0);
        const TextScreen& screen = run.screen();
        for (int row = 1; row <= 25; ++row) {
            ASSERT_EQ(screen.rowText(row), std::string(80, ' ')) << row;
            // Colour runs are written as attribute*count from column 1 on, so "1F*80" is a full
            // row of white on blue.
            ASSERT_EQ(colourRuns(screen, row), "1F*80") << row;
        }
        EXPECT_EQ(screen.cursorRow(), 1);
        EXPECT_EQ(screen.cursorColumn(), 1);
        EXPECT_EQ(screen.cursorShape(), CursorShape::terminalOwn);
        EXPECT_FALSE(screen.keyLabelsShown());
        EXPECT_EQ(run.scripted.keys.remaining(), 0u);
        // The end is shown: the last frame is the blue screen.
        EXPECT_EQ(colourRuns(run.scripted.display.last, 12), "1F*80");
        EXPECT_EQ(run.scripted.display.last.cursorShape(), CursorShape::terminalOwn);
    }
}

TEST(MainLoop, ExitSwitchesOffKeyLabelsTurnedOnDuringTheSelection) {
    // The literal is split because a hexadecimal escape takes in every hex digit behind it:
    // "\x1410" would be a single escape, not Ctrl-T followed by 1 and 0.
    ProgramRun run(
        "\r\x14"
        "10\r");  // Ctrl-T in the menu's entry
    EXPECT_EQ(run.runToEnd(), 0);
    EXPECT_FALSE(run.screen().keyLabelsShown());
    // Row 25 holds the key labels while they are on, so their text and colours must be gone as
    // well as the flag.
    EXPECT_EQ(run.screen().rowText(25), std::string(80, ' '));
    EXPECT_EQ(colourRuns(run.screen(), 25), "1F*80");
}

TEST(MainLoop, NoticeAndCalculationScreensLeadBackToTheMenu) {
    // The notice, then screen 1 left with the menu escape, then the exit.
    ProgramRun run(
        "\r"
        "7.5\r\r"
        "1\rm\r"
        "10\r");
    // Status 0 needs every step to return to the menu: a screen that kept waiting would use up the
    // later keys and end the run with 255.
    EXPECT_EQ(run.runToEnd(), 0);
    EXPECT_EQ(run.console().beepCount(), 1);
    EXPECT_EQ(run.scripted.keys.remaining(), 0u);
}

// The stop lines on the screen when standard input and output are the console.
TEST(MainLoopStops, FailuresAtTheMenuEndWithTheLineAndTheKeyPrompt) {
    // The percent sign behind a fraction is a failure, unlike the letters in "10x", which are
    // ignored.
    struct Case {
        const char* entry;
        const char* message;
    } cases[] = {
        {"1e400", "Overflow"},
        {"5.5%", "Type mismatch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        ProgramRun run(afterTitle(c.entry));
        EXPECT_EQ(run.runToEnd(), 255);
        const TextScreen& screen = run.screen();
        // The entry ends on row 20; the line break leaves row 21 alone.
        EXPECT_EQ(screen.rowText(20).substr(43, std::string_view(c.entry).size()), c.entry);
        EXPECT_EQ(screen.rowText(21), std::string(80, ' '));
        // For "Overflow" the line is 8 + 31 + 9 = 48 characters long, so the comparison below adds
        // 32 blanks to fill the row.
        const std::string line =
            std::string(c.message) + " in module TASVENKO at address " + selectionPlace;
        EXPECT_EQ(screen.rowText(22), line + std::string(80 - line.size(), ' '));
        // The line is written without changing the attributes: 10 + 61 + 9 cells keep the colours
        // that were there before.
        EXPECT_EQ(colourRuns(screen, 22), "30*10 00*61 30*9");  // the shadow's colours stay
        EXPECT_EQ(screen.rowText(23), std::string(80, ' '));
        EXPECT_EQ(screen.rowText(24), "Hit any key to return to system" + std::string(49, ' '));
        EXPECT_EQ(screen.cursorRow(), 25);
        EXPECT_EQ(screen.cursorColumn(), 1);
        EXPECT_EQ(screen.cursorShape(), CursorShape::terminalOwn);
        EXPECT_TRUE(run.scripted.out.str().empty());
    }
}

// A break is not a failure: the status is 0, and "*Break*" follows the typed text with no line
// break and no address.
TEST(MainLoopStops, BreakStandsBehindTheTypedSelection) {
    ProgramRun run("\r12\x03xyz");
    EXPECT_EQ(run.runToEnd(), 0);
    const TextScreen& screen = run.screen();
    EXPECT_EQ(screen.rowText(20).substr(43, 9), "12*Break*");
    // The entry box is columns 43 to 46. The text runs from column 44 to 52, past the end of the
    // box, and the cells beyond it stay grey.
    EXPECT_EQ(colourRuns(screen, 20), "30*9 70*33 1F*4 70*23 00*2 30*9");
    EXPECT_EQ(screen.rowText(21), "Hit any key to return to system" + std::string(49, ' '));
    EXPECT_EQ(screen.cursorRow(), 22);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(run.scripted.keys.remaining(), 0u);  // the keys after Ctrl-C are dropped
    EXPECT_TRUE(run.scripted.out.str().empty());
}

TEST(MainLoopStops, InputPastEndWithRedirectedInputWritesOnlyTheLine) {
    // Input is redirected and output is the console, so the line goes to the screen but no key
    // prompt follows.
    ProgramRun run("\r4", ConsoleStreams{false, true, {}});
    EXPECT_EQ(run.runToEnd(), 255);
    const TextScreen& screen = run.screen();
    const std::string line =
        std::string("Input past end of file in module TASVENKO at address ") + mainMenuPlace;
    // No Enter was typed, so the cursor is still on row 20 and the line break leads to row 21, not
    // to row 22 as after a completed entry.
    EXPECT_EQ(screen.rowText(21).substr(0, line.size()), line);
    EXPECT_EQ(screen.rowText(22), std::string(80, ' '));
    EXPECT_EQ(screen.rowText(23), std::string(80, ' '));
    EXPECT_EQ(screen.cursorRow(), 22);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(run.scripted.keys.reads, 2 + 1);  // Enter, 4, the end: no key wait
}

TEST(MainLoopStops, RedirectedOutputGetsTheExactBytes) {
    struct Case {
        const char* typed;
        std::string bytes;
        int status;
    } cases[] = {
        {"\r1e400\r",
         std::string("\r\nOverflow in module TASVENKO at address ") + selectionPlace + "\r\n", 255},
        {"\r5.5%\r",
         std::string("\r\nType mismatch in module TASVENKO at address ") + selectionPlace + "\r\n",
         255},
        {"\r4",
         std::string("\r\nInput past end of file in module TASVENKO at address ") + mainMenuPlace +
             "\r\n",
         255},
        {"",
         std::string("\r\nInput past end of file in module TASVENKO at address ") +
             titleScreenPlace + "\r\n",
         255},
        {"\r1.5\r",
         std::string("\r\nInput past end of file in module TASVENKO at address ") + noticePlace +
             "\r\n",
         255},
        {"\r12\x03", "*Break*", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.typed));
        // The bytes must be the same for both kinds of input, since only the output decides where
        // they go.
        for (bool inputIsConsole : {true, false}) {
            ProgramRun run(c.typed, ConsoleStreams{inputIsConsole, false, {}});
            // Running only to the stop allows the screen and the read count to be taken before the
            // end sequence is called by hand. The checks below then show that it neither draws nor
            // waits for a key.
            run.runUntilStop();
            const std::string before = testing::textPicture(run.screen());
            const int readsBefore = run.scripted.keys.reads;
            EXPECT_EQ(runEndSequence(run.console(), run.stopCaught()), c.status);
            EXPECT_EQ(run.scripted.out.str(), c.bytes);
            EXPECT_EQ(testing::textPicture(run.screen()), before);
            EXPECT_EQ(run.scripted.keys.reads, readsBefore);
        }
    }
}

TEST(MainLoopStops, TheSameFailureAtTheSamePlaceGivesTheSameLine) {
    auto failureOutput = [](const char* typed) {
        ProgramRun run(typed, ConsoleStreams{false, false, {}});
        run.runToEnd();
        return run.scripted.out.str();
    };
    EXPECT_EQ(failureOutput("\r1e400\r"), failureOutput("\r1e400\r"));
    // After a round through the notice the menu's place is the same again.
    EXPECT_EQ(failureOutput("\r2e400\r"), failureOutput("\r0\r\r1e400\r"));
    // Both runs stop with the same message, so only the address, title screen against menu, tells
    // them apart.
    EXPECT_NE(failureOutput(""), failureOutput("\r"));
}

}  // namespace
}  // namespace tasvenko
