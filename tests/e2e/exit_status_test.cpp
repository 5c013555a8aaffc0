// How the real program ends: the exit entry, each kind of stop and a break,
// with standard output on the terminal (the stop's lines on the screen, a key
// wait) and redirected to a file (the failure line there, no wait).

#include <gtest/gtest.h>

#include <regex>

#include "support/headless_run.hpp"
#include "support/pty/launcher.hpp"
#include "support/pty/temp_file.hpp"

namespace tasvenko::testing {
namespace {

struct StopCase {
    const char* name;
    KeyScript keys;
    const char* message;  // empty for a break
    int lineRow;          // the row of the failure line, or of the entry that "*Break*" ends
    int promptRow;        // the row of "Hit any key to return to system"
    int status;
    int breakColumn = 0;  // where "*Break*" begins
};

// 1E39 as the first quantity of screen 1 (entry on row 8); a product of 1E40
// on the same screen (second entry on row 11); 5.5% and 1e400 at the main menu
// (row 20);
// Ctrl-C after 12 in the first box of screen 1, which ends at column 40; Ctrl-C
// after ab on the title screen's bottom row, where the line feed after
// "*Break*" scrolls the whole screen.
std::vector<StopCase> stopCases() {
    return {
        {"Overflow", KeyScript().enter().line("1").line("1E39"), "Overflow", 10, 12, 255},
        {"TypeMismatch", KeyScript().enter().line("5.5%"), "Type mismatch", 22, 24, 255},
        {"OverflowAtTheMainMenu", KeyScript().enter().line("1e400"), "Overflow", 22, 24, 255},
        {"ResultOverflow", KeyScript().enter().line("1").line("1E20").line("1E20"), "Overflow", 13,
         15, 255},
        {"Break", KeyScript().enter().line("1").type("12").ctrl('c'), "", 8, 9, 0, 41},
        {"BreakOnTheBottomRow", KeyScript().type("ab").ctrl('c'), "", 24, 25, 0, 57},
    };
}

class Stop : public ::testing::TestWithParam<std::size_t> {
  protected:
    StopCase stop = stopCases()[GetParam()];
};

std::string failureLinePattern(const std::string& message) {
    return message + " in module TASVENKO at address [0-9A-F]{4}:[0-9A-F]{4}";
}

// The keys but the last are answered with the headless run's frame before the
// last goes in, typed or, for a Ctrl-C, as the launcher's keyboard gives it.
void playLastKeyAfterTheOthers(LaunchedRun& run, const KeyScript& keys) {
    const std::size_t allButLast = keys.keys().size() - 1;
    run.play(keys, 0, allButLast);
    const TextScreen before = runHeadless(keys, allButLast).shown;
    ASSERT_TRUE(run.waitForFrame(before)) << run.missing(before);
    if (keys.keys().back().bytes == "\x03") {
        run.pressCtrlC();
    } else {
        run.play(keys, allButLast, keys.keys().size());
    }
}

TEST_P(Stop, ShowsItsLinesWaitsForAKeyAndEndsWithItsStatus) {
    const KeyScript& keys = stop.keys;
    LaunchedRun run;
    playLastKeyAfterTheOthers(run, keys);
    ASSERT_TRUE(run.waitForText(stop.promptRow, 1, "Hit any key to return to system"))
        << textPicture(run.vterm);
    if (*stop.message) {
        EXPECT_TRUE(std::regex_search(run.vterm.rowText(stop.lineRow),
                                      std::regex("^" + failureLinePattern(stop.message) + " *$")))
            << run.vterm.rowText(stop.lineRow);
    } else {
        EXPECT_TRUE(TerminalRun::textAt(run.vterm, stop.lineRow, stop.breakColumn, "*Break*"))
            << run.vterm.rowText(stop.lineRow);
    }
    // It waits: nothing ends it but a key.
    run.settle(300);
    EXPECT_TRUE(run.session.alive());
    run.type("x");
    EXPECT_EQ(run.exitStatus(), stop.status);

    HeadlessEnd expected = runHeadlessToEnd(keys, keys.keys().size());
    EXPECT_EQ(expected.status, stop.status);
    EXPECT_EQ(run.missing(expected.shown), "") << textPicture(run.vterm);
}

TEST_P(Stop, WithStandardOutputRedirectedWritesOnlyItsLineThereAndDoesNotWait) {
    const KeyScript& keys = stop.keys;
    const TempFile output;
    PtyOptions options;
    options.standardOutputFile = output.path();
    LaunchedRun run(options);
    playLastKeyAfterTheOthers(run, keys);
    EXPECT_EQ(run.exitStatus(), stop.status);
    const std::string written = output.contents();
    if (*stop.message) {
        EXPECT_TRUE(std::regex_match(
            written, std::regex("\r\n" + failureLinePattern(stop.message) + "\r\n")))
            << written;
    } else {
        EXPECT_EQ(written, "*Break*");
    }
    ConsoleStreams streams;
    streams.outputIsConsole = false;
    EXPECT_EQ(runHeadlessToEnd(keys, keys.keys().size(), streams).standardOutput, written);
}

INSTANTIATE_TEST_SUITE_P(EachStop, Stop, ::testing::Range<std::size_t>(0, stopCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                             return std::string(stopCases()[param.param].name);
                         });

TEST(KeyPrompt, KeysTypedBeforeItAreDiscarded) {
    // The x typed together with the failing entry must not answer the prompt.
    LaunchedRun run;
    run.type("\r5.5%\rx");
    ASSERT_TRUE(run.waitForText(24, 1, "Hit any key to return to system"))
        << textPicture(run.vterm);
    run.settle(300);
    EXPECT_TRUE(run.session.alive());
    run.type("\x1b[15~");  // F5: one key of several bytes
    EXPECT_EQ(run.exitStatus(), 255);
}

TEST(ClosedStandardOutput, StopStillEndsWithItsStatusAndRestores) {
    SKIP_UNLESS_SHOWN(Shown::programOutput);
    PtyOptions options;
    options.standardOutputClosedPipe = true;
    LaunchedRun run(options);
    run.type("\r1\r1E39\r");
    EXPECT_EQ(run.exitStatus(), 255);
    EXPECT_NE(run.session.terminalSettings().c_lflag & ICANON, 0u);
}

TEST(Exit, LeavesABlueScreenWithTheCursorAtTheTopLeftAndStatusZero) {
    const KeyScript keys = KeyScript().enter().line("10");
    LaunchedRun run;
    run.play(keys, 0, keys.keys().size());
    EXPECT_EQ(run.exitStatus(), 0);
    const HeadlessEnd expected = runHeadlessToEnd(keys, keys.keys().size());
    EXPECT_EQ(run.missing(expected.shown), "") << textPicture(run.vterm);
    for (int row = 1; row <= screenRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(colourRuns(run.vterm, row), "1F*80");
        EXPECT_EQ(run.vterm.rowText(row), std::string(80, ' '));
    }
    EXPECT_TRUE(run.vterm.cursorVisible());
    EXPECT_EQ(run.vterm.cursorRow(), 1);
    EXPECT_EQ(run.vterm.cursorColumn(), 1);
}

TEST(Exit, WritesNothingToARedirectedStandardOutput) {
    const TempFile output;
    PtyOptions options;
    options.standardOutputFile = output.path();
    LaunchedRun run(options);
    run.type("\r10\r");
    EXPECT_EQ(run.exitStatus(), 0);
    EXPECT_EQ(output.contents(), "");
}

// Keys from a file are its bytes, while the screen is still drawn on the
// terminal; input that ends in an entry stops without a key wait.
TEST(RedirectedInput, KeysFromAFileRunToTheirEnd) {
    struct Case {
        const char* name;
        KeyScript keys;
        int status;
    };
    const Case cases[] = {
        {"a calculation and the exit",
         KeyScript().enter().line("1").line("2").line("3").enter().line("10"), 0},
        {"the input ends in an entry", KeyScript().enter().type("1"), 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        for (const ScriptKey& key : c.keys.keys()) bytes += key.bytes;
        const TempFile input(bytes);
        PtyOptions options;
        options.standardInputFile = input.path();
        LaunchedRun run(options, false);
        EXPECT_EQ(run.exitStatus(), c.status);
        ConsoleStreams streams;
        streams.inputIsConsole = false;
        const HeadlessEnd expected = runHeadlessToEnd(c.keys, c.keys.keys().size(), streams);
        EXPECT_EQ(run.missing(expected.shown), "") << textPicture(run.vterm);
    }
}

TEST(RedirectedInput, EndOfInputOnTheBottomRowScrollsTheWholeScreen) {
    const TempFile keysFile("abc");
    PtyOptions options;
    options.standardInputFile = keysFile.path();
    LaunchedRun run(options, false);
    EXPECT_EQ(run.exitStatus(), 255);
    ConsoleStreams streams;
    streams.inputIsConsole = false;
    const KeyScript keys = KeyScript().type("abc");
    const HeadlessEnd expected = runHeadlessToEnd(keys, keys.keys().size(), streams);
    EXPECT_EQ(run.missing(expected.shown), "") << textPicture(run.vterm);
    // The line feeds before and after the failure line each scroll all 25 rows.
    EXPECT_TRUE(TerminalRun::textAt(run.vterm, 23, 55, "abc"));
    EXPECT_TRUE(std::regex_search(run.vterm.rowText(24),
                                  std::regex("^" + failureLinePattern("Input past end of file"))));
}

TEST(RedirectedInput, EndOfInputInAnEntryShowsTheFailureLineOnTheTerminalWithoutAWait) {
    const TempFile keysFile("\r1\r2");
    PtyOptions options;
    options.standardInputFile = keysFile.path();
    LaunchedRun run(options, false);  // the keys need no raw mode, and the run is soon over
    EXPECT_EQ(run.exitStatus(), 255);
    // The input ends while 2 is typed on row 8, no line break after it: the
    // failure line stands on row 9, and no key prompt follows.
    EXPECT_TRUE(
        std::regex_search(run.vterm.rowText(9),
                          std::regex("^" + failureLinePattern("Input past end of file") + " *$")))
        << textPicture(run.vterm);
    EXPECT_EQ(run.vterm.rowText(11), std::string(80, ' '));
}

}  // namespace
}  // namespace tasvenko::testing
