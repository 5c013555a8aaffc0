#include "platform/terminal/terminal_display.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/posix/signal_response.hpp"
#include "platform/posix/terminal.hpp"
#include "platform/terminal/sequences.hpp"
#include "support/pty/pty_pair.hpp"
#include "support/pty/vterm_screen.hpp"
#include "support/sample_screens.hpp"
#include "support/scripted_console.hpp"

namespace tasvenko {
namespace {

using testing::PtyPair;
using testing::VtermScreen;

// A display on a pseudo-terminal taken over as the program takes it over;
// what it writes is read back from the master side.
struct TerminalScreen : ::testing::Test {
    TerminalScreen() {
        terminal.takeOver();
        pty.shown();
        testing::drawSampleMainMenu(screen);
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
    TerminalDisplay display{terminal, TerminalCapabilities{}, 25, 80};
    SignalPipe pipe;
    SignalResponse signals{pipe, &terminal, &display};
    TextScreen screen;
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
    Console console(noKeys, display);
    testing::drawSampleMainMenu(console.screen);
    console.screen.putText("X");
    console.screen.beep();
    std::string sent = pty.shown();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ('\a', sent.back());
    EXPECT_EQ(1, std::count(sent.begin(), sent.end(), '\a'));
    VtermScreen seen;
    seen.feed(sent);
    EXPECT_EQ("", seen.differences(console.screen));
}

TEST_F(TerminalScreen, RedrawAllSendsEveryCellOfTheLastFrameAgain) {
    display.redrawAll();
    EXPECT_EQ("", pty.shown());  // nothing shown yet, nothing to draw again

    display.present(screen);
    pty.shown();
    TextScreen presented = screen;
    screen.putText("not presented");  // later changes are not the display's business
    display.redrawAll();
    VtermScreen fresh;
    fresh.feed(pty.shown());
    EXPECT_EQ("", fresh.differences(presented));
}

TEST_F(TerminalScreen, EveryWindowChangeRedrawsTheWholeScreenEvenAtTheSameSize) {
    display.present(screen);
    pty.shown();
    pipe.record(SIGWINCH);
    signals.respond();
    EXPECT_EQ("", differencesOfFreshTerminal());
}

TEST_F(TerminalScreen, ATooSmallWindowShowsANoticeAndTheScreenReturnsOnceItFits) {
    display.present(screen);
    pty.shown();

    pty.resize(20, 60);
    pipe.record(SIGWINCH);
    signals.respond();
    VtermScreen small(20, 60);
    small.feed(pty.shown());
    EXPECT_NE(std::string::npos, small.rowText(1).find("80x25")) << small.rowText(1);

    display.present(screen);  // a frame while too small changes nothing
    EXPECT_EQ("", pty.shown());

    pty.resize(30, 100);
    pipe.record(SIGWINCH);
    signals.respond();
    EXPECT_EQ("", differencesOfFreshTerminal(30, 100));
}

TEST_F(TerminalScreen, AReturnFromSuspensionTakesOverAndRedrawsEverything) {
    display.present(screen);
    pty.shown();
    terminal.restore();  // as the suspension left it
    pty.shown();
    pipe.record(SIGCONT);
    pipe.record(SIGWINCH);
    signals.respond();
    std::string sent = pty.shown();
    EXPECT_EQ(0u, sent.find(std::string(takeOverSequence)));
    VtermScreen fresh;
    fresh.feed(sent);
    EXPECT_EQ("", fresh.differences(screen));
    EXPECT_TRUE(terminal.takenOver());
}

}  // namespace
}  // namespace tasvenko
