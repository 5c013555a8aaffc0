// How the Windows program ends under Wine: the exit entry, a run-time stop, a
// break, with the console as standard input and output, and with either
// redirected to a file. The exit status comes through Wine.

#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>

#include "support/headless_run.hpp"
#include "support/temp_file.hpp"
#include "wine_run.hpp"

namespace tasvenko::testing {
namespace {

enum class LastKey { typed, controlSignal };

// Types the keys (the last one once the others have been answered, typed or
// as the control signal of a Ctrl-C), waits for the key prompt, answers it,
// and checks the status and that the last frame is the headless run's.
void expectStopWithKeyWait(const KeyScript& keys, int promptRow, int status,
                           LastKey last = LastKey::typed) {
    WineRun run;
    const std::size_t allButLast = keys.keys().size() - 1;
    run.play(keys, 0, allButLast);
    const TextScreen before = runHeadless(keys, allButLast).shown;
    ASSERT_TRUE(run.waitForFrame(before)) << run.missing(before);
    if (last == LastKey::typed) {
        run.play(keys, allButLast, keys.keys().size());
    } else {
        // Wine makes the console's control signal of SIGINT.
        run.session.sendSignal(SIGINT);
    }
    ASSERT_TRUE(run.waitForText(promptRow, 1, "Hit any key to return to system"))
        << textPicture(run.vterm);
    // It waits: nothing ends it but a key.
    run.settle(300);
    EXPECT_TRUE(run.session.alive());
    run.type("x");
    EXPECT_EQ(run.exitStatus(), status);
    const HeadlessEnd expected = runHeadlessToEnd(keys, keys.keys().size());
    EXPECT_EQ(run.missing(expected.shown), "") << textPicture(run.vterm);
}

TEST(WineEnds, ExitEntryEndsWithStatusZeroOnABlueScreen) {
    const KeyScript keys = KeyScript().enter().line("10");
    WineRun run;
    run.play(keys, 0, keys.keys().size());
    EXPECT_EQ(run.exitStatus(), 0);
    const HeadlessEnd expected = runHeadlessToEnd(keys, keys.keys().size());
    EXPECT_EQ(run.missing(expected.shown), "") << textPicture(run.vterm);
    EXPECT_TRUE(run.vterm.cursorVisible());
}

TEST(WineEnds, OverflowAtTheMainMenuStopsWithItsLineAndStatus255) {
    const KeyScript keys = KeyScript().enter().line("1e400");
    expectStopWithKeyWait(keys, 24, 255);
}

// A Ctrl-C that comes as the console's control signal (Ctrl-Break always
// does on Windows; Wine 8 makes one of a typed Ctrl-C, Wine 10 drops a typed
// Ctrl-C while processed input is off) is turned back into the key by the
// control handler. A Ctrl-C key event is the mapping's, tested as a table.
TEST(WineEnds, CtrlCSignalBreaksOffTheEntryWithStatusZero) {
    const KeyScript keys = KeyScript().enter().line("1").type("12").ctrl('c');
    expectStopWithKeyWait(keys, 9, 0, LastKey::controlSignal);
}

TEST(WineEnds, StandardOutputToAFileGetsTheFailureLineAndNothingWaits) {
    const KeyScript keys = KeyScript().enter().line("1e400");
    const TempFile output;
    PtyOptions options;
    options.standardOutputFile = output.path();
    WineRun run(options);
    run.play(keys, 0, keys.keys().size());
    EXPECT_EQ(run.exitStatus(), 255);
    EXPECT_TRUE(std::regex_match(
        output.contents(),
        std::regex("\r\nOverflow in module TASVENKO at address [0-9A-F]{4}:[0-9A-F]{4}\r\n")))
        << output.contents();
}

// Keys from a file are its bytes, while the screen is still drawn on the
// console; input that ends in an entry stops without a key wait.
TEST(WineEnds, KeysFromAFileRunToTheirEnd) {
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
        WineRun run(options);
        EXPECT_EQ(run.exitStatus(), c.status);
        ConsoleStreams streams;
        streams.inputIsConsole = false;
        const HeadlessEnd expected = runHeadlessToEnd(c.keys, c.keys.keys().size(), streams);
        EXPECT_EQ(run.missing(expected.shown), "") << textPicture(run.vterm);
    }
}

}  // namespace
}  // namespace tasvenko::testing
