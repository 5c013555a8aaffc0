#include "platform/terminal/terminal_display.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <thread>

#include "platform/posix/signal_response.hpp"
#include "platform/posix/terminal.hpp"
#include "platform/posix/terminal_keys.hpp"
#include "platform/terminal/sequences.hpp"
#include "support/hex_bytes.hpp"
#include "support/pty/pty_pair.hpp"
#include "support/pty/vterm_screen.hpp"
#include "support/sample_screens.hpp"
#include "support/scripted_console.hpp"

namespace tasvenko {
namespace {

using testing::PtyPair;
using testing::VtermScreen;

// A display on a pseudo-terminal taken over as the program takes it over,
// with the program's console and key source on it; what it writes is read
// back from the master side.
struct TerminalScreen : ::testing::Test {
    TerminalScreen() {
        terminal.takeOver();
        pty.shown();
        testing::drawSampleMainMenu(screen);
    }

    // The console waits for a key, answering the recorded signals first. In
    // raw mode the key may come at once; on a terminal given back it would be
    // echoed, so it is typed once `awaited` (the take-over) is on the
    // terminal. Returns what was read from the terminal before the key.
    std::string waitForAKey(std::string_view awaited = {}) {
        std::string before;
        std::thread typist([&] {
            before = pty.shownUntil(awaited);
            pty.type("x");
        });
        EXPECT_EQ(Key::character('x'), console.readKey());
        typist.join();
        EXPECT_NE(std::string::npos, before.find(awaited))
            << "never shown: " << testing::hexBytes(awaited);
        return before;
    }
    // What a terminal shows after the bytes written since the last call,
    // shown on a terminal that had nothing on it.
    std::string differencesOfFreshTerminal(int rows = screenRows, int columns = screenColumns) {
        VtermScreen fresh(rows, columns);
        fresh.feed(pty.shown());
        return fresh.differences(screen);
    }

    PtyPair pty;
    Terminal terminal{pty.slave, false};
    TerminalDisplay display{terminal, TerminalCapabilities{}, WindowSize{}};
    SignalPipe pipe;
    SignalResponse signals{pipe, &terminal};
    TerminalKeys keys{terminal, signals, true};
    Console console{keys, display};
    TextScreen& screen = console.screen;
};

TEST_F(TerminalScreen, PresentShowsTheScreenAndThenSendsOnlyWhatChanged) {
    VtermScreen seen;
    display.present(screen);
    seen.feed(pty.shown());
    EXPECT_EQ("", seen.differences(screen));

    screen.setColors(4, 7);
    screen.moveCursor(12, 30);
    screen.putText("changed");
    display.present(screen);
    std::string change = pty.shown();
    seen.feed(change);
    EXPECT_EQ("", seen.differences(screen));
    EXPECT_LT(change.size(), 40u);
}

TEST_F(TerminalScreen, TheBellFollowsTheFrameItBelongsTo) {
    testing::ScriptedKeys noKeys;
    Console scripted(noKeys, display);
    testing::drawSampleMainMenu(scripted.screen);
    scripted.screen.putText("X");
    scripted.beep();
    std::string sent = pty.shown();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ('\a', sent.back());
    EXPECT_EQ(1, std::count(sent.begin(), sent.end(), '\a'));
    VtermScreen seen;
    seen.feed(sent);
    EXPECT_EQ("", seen.differences(scripted.screen));
}

TEST_F(TerminalScreen, AWindowChangeForgetsWhatWasShownSoTheNextFrameDrawsEverything) {
    display.present(screen);
    pty.shown();
    display.windowChanged(WindowSize{});
    display.present(screen);
    EXPECT_EQ("", differencesOfFreshTerminal());
}

TEST_F(TerminalScreen, TheScreenDrawnAfterAWindowChangeIsTheConsolesAsItIsNow) {
    display.present(screen);
    pty.shown();
    screen.putText("typed ahead");  // not presented while keys were waiting
    pipe.record(SIGWINCH);
    waitForAKey();
    EXPECT_EQ("", differencesOfFreshTerminal());
}

TEST_F(TerminalScreen, EveryWindowChangeRedrawsTheWholeScreenEvenAtTheSameSize) {
    display.present(screen);
    pty.shown();
    pipe.record(SIGWINCH);
    waitForAKey();
    EXPECT_EQ("", differencesOfFreshTerminal());
}

TEST_F(TerminalScreen, ATooSmallWindowShowsANoticeAndTheScreenReturnsOnceItFits) {
    display.present(screen);
    pty.shown();

    pty.resize(20, 60);
    pipe.record(SIGWINCH);
    waitForAKey();
    VtermScreen small(20, 60);
    small.feed(pty.shown());
    EXPECT_NE(std::string::npos, small.rowText(1).find("80x25")) << small.rowText(1);

    display.present(screen);  // a frame while too small changes nothing
    EXPECT_EQ("", pty.shown());

    pty.resize(30, 100);
    pipe.record(SIGWINCH);
    waitForAKey();
    EXPECT_EQ("", differencesOfFreshTerminal(30, 100));
}

TEST_F(TerminalScreen, AReturnFromSuspensionTakesOverAndRedrawsEverything) {
    display.present(screen);
    pty.shown();
    terminal.restore();  // as the suspension left it
    pty.shown();
    pipe.record(SIGCONT);
    pipe.record(SIGWINCH);
    std::string sent = waitForAKey(takeOverSequence);
    sent += pty.shown();
    EXPECT_EQ(0u, sent.find(std::string(takeOverSequence)));
    VtermScreen fresh;
    fresh.feed(sent);
    EXPECT_EQ("", fresh.differences(screen));
    EXPECT_TRUE(terminal.takenOver());
}

}  // namespace
}  // namespace tasvenko
