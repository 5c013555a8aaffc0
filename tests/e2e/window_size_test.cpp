// The program in windows of other sizes: resized during an entry, too
// small for the screen, and larger than it.

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <thread>

#include "support/headless_run.hpp"
#include "support/pty/launcher.hpp"
#include "support/pty/restore_check.hpp"

namespace tasvenko::testing {
namespace {

// Every cell outside the top-left 80x25 is an untouched blank.
std::string drawnOutside(const VtermScreen& screen) {
    // Returns one line for each offending cell, and an empty string when nothing was drawn there,
    // so a test can use it both as the condition and as the failure message.
    std::string report;
    for (int row = 1; row <= screen.rows(); ++row) {
        for (int column = 1; column <= screen.columns(); ++column) {
            if (row <= screenRows && column <= screenColumns) continue;
            VtermCell cell = screen.cell(row, column);
            // A space counts as drawn too when its background is anything but unknownColor, so a
            // clear that spills a colour past the 80x25 area is reported.
            if (cell.character != U' ' || cell.background != unknownColor) {
                report += "row " + std::to_string(row) + " column " + std::to_string(column) + "\n";
                // The list is cut once it passes 200 characters. In a 100-column window painted
                // all over, lines such as "row 1 column 81" take 16 characters each, so it stops
                // after 13 of them, at column 93.
                if (report.size() > 200) return report;
            }
        }
    }
    return report;
}

// The rows are joined without a separator, so a search finds a text whichever row it stands on.
std::string allText(const VtermScreen& screen) {
    std::string text;
    for (int row = 1; row <= screen.rows(); ++row) text += screen.rowText(row);
    return text;
}

void resizeBoth(LaunchedRun& run, int rows, int columns) {
    // The model takes the new size first, so that what the program draws in answer to the resized
    // session lands on a screen that already has that size.
    run.vterm.resize(rows, columns);
    run.session.resize(rows, columns);
}

TEST(WindowSize, ResizedDuringAnEntryRedrawsAndKeepsTheEntry) {
    SKIP_UNLESS_SHOWN(Shown::resizeDuringTheRun);
    LaunchedRun run;
    const KeyScript before = KeyScript().enter().line("1").type("12");
    run.play(before, 0, before.keys().size());
    const TextScreen waiting = runHeadless(before, before.keys().size()).shown;
    ASSERT_TRUE(run.waitForFrame(waiting)) << run.missing(waiting);

    resizeBoth(run, 30, 100);
    // Both conditions must hold in the same frame: the entry's screen complete, and the added 5
    // rows and 20 columns still blank.
    EXPECT_TRUE(run.waitUntil([&](const VtermScreen& screen) {
        return LaunchedRun::missingIn(screen, waiting).empty() && drawnOutside(screen).empty();
    })) << run.missing(waiting)
        << drawnOutside(run.vterm);

    resizeBoth(run, 20, 60);
    // The arguments above are rows, then columns, while the notice names columns first: 20 rows of
    // 60 columns must read 60x20.
    EXPECT_TRUE(run.waitUntil([](const VtermScreen& screen) {
        return allText(screen).find("80x25") != std::string::npos &&
               allText(screen).find("60x20") != std::string::npos;
    })) << textPicture(run.vterm);
    // Keys still reach the entry while the screen cannot be shown.
    run.type("3");
    // The key has to be handled while the window is still too small. Growing the window at once
    // could let it be read afterwards, and the test would prove nothing.
    run.settle();

    resizeBoth(run, 25, 80);
    // The expected frame comes from typing 123 without any resize, so the two size changes may
    // leave no trace in the entry.
    const KeyScript after = KeyScript().enter().line("1").type("123");
    const TextScreen typed = runHeadless(after, after.keys().size()).shown;
    EXPECT_TRUE(run.waitForFrame(typed)) << run.missing(typed);
}

TEST(WindowSize, WindowSignalWithoutChangeRedrawsEverything) {
    SKIP_UNLESS_SHOWN(Shown::signalsFromOutside);
    LaunchedRun run;
    const KeyScript keys = KeyScript().enter();
    run.play(keys, 0, keys.keys().size());
    const TextScreen menu = runHeadless(keys, keys.keys().size()).shown;
    ASSERT_TRUE(run.waitForFrame(menu));
    // This wipes only the test's model of the terminal, without the program knowing. A redraw
    // limited to cells the program itself changed would leave the menu blank.
    run.vterm.feed("\x1b[0m\x1b[H\x1b[2J");
    // The kernel signals only real changes: send it as a window manager may.
    run.session.sendSignal(SIGWINCH);
    EXPECT_TRUE(run.waitForFrame(menu)) << run.missing(menu);
}

TEST(WindowSize, LargerTerminalShowsTheScreenAtTheTopLeftOnly) {
    LaunchedRun run(terminalOfSize(43, 132));
    const KeyScript keys = KeyScript().enter().line("4").line("1").type("4");
    run.play(keys, 0, keys.keys().size());
    const TextScreen waiting = runHeadless(keys, keys.keys().size()).shown;
    EXPECT_TRUE(run.waitForFrame(waiting)) << run.missing(waiting);
    EXPECT_EQ(drawnOutside(run.vterm), "");
}

TEST(WindowSize, StartedTooSmallShowsTheNoticeUntilTheWindowFits) {
    LaunchedRun run(terminalOfSize(20, 70));
    EXPECT_TRUE(
        run.waitForText(1, 1, "tasvenko needs a terminal of at least 80x25; this one is 70x20."))
        << textPicture(run.vterm);
    EXPECT_FALSE(run.vterm.cursorVisible());
    // The notice at the start needs no resize, so it is checked before the test may be skipped.
    SKIP_UNLESS_SHOWN(Shown::resizeDuringTheRun);
    resizeBoth(run, 25, 80);
    const TextScreen title = runHeadless(KeyScript(), 0).shown;
    EXPECT_TRUE(run.waitForFrame(title)) << run.missing(title);
}

// The rows of a window with their trailing blanks cut, one line each.
std::string trimmedRows(const VtermScreen& screen) {
    std::string rows;
    for (int row = 1; row <= screen.rows(); ++row) {
        std::string text = screen.rowText(row);
        text.erase(text.find_last_not_of(' ') + 1);
        rows += text + "\n";
    }
    return rows;
}

// The end in a window too small for the screen: the notice names a stop and
// the key that ends the program; then the terminal is erased, with the stop's
// line alone on the first row, and the shell's prompt starts on a clean line.
TEST(WindowSize, InASmallWindowTheEndLeavesTheStopsLineAndACleanLine) {
    const std::string overflow = "Overflow in module TASVENKO at address [0-9A-F]{4}:[0-9A-F]{4}";
    const std::regex stopNotice(
        "tasvenko needs a terminal of at least 80x25; this one is\n"
        "60x20\\.\n\n" +
        overflow + "\nHit any key to return to system\n\n{15}");
    struct Case {
        const char* name;
        const char* keys;
        int status;
        bool stopped;
    };
    // 1e99 is too large for the first quantity of screen 1.
    const Case cases[] = {{"a stop", "\r1\r1e99\r", 255, true}, {"the exit", "\r10\r", 0, false}};
    for (const Case& end : cases) {
        SCOPED_TRACE(end.name);
        LaunchedRun run(terminalOfSize(20, 60));
        run.type(end.keys);
        if (end.stopped) {
            EXPECT_TRUE(run.waitUntil([&](const VtermScreen& screen) {
                return std::regex_match(trimmedRows(screen), stopNotice);
            })) << trimmedRows(run.vterm);
            EXPECT_TRUE(run.session.alive()) << "a key ends the program, not the stop";
            run.type("x");
        }
        EXPECT_EQ(run.exitStatus(), end.status);
        const std::string rows = trimmedRows(run.vterm);
        if (end.stopped) {
            EXPECT_TRUE(std::regex_match(rows, std::regex(overflow + "\n{20}"))) << rows;
            EXPECT_EQ(run.vterm.cursorRow(), 2);
        } else {
            EXPECT_EQ(rows, std::string(20, '\n'));
            EXPECT_EQ(run.vterm.cursorRow(), 1);
        }
        EXPECT_EQ(run.vterm.cursorColumn(), 1);
        EXPECT_TRUE(run.vterm.cursorVisible());
        if (!launcher().cannotShow(Shown::programOutput)) {
            EXPECT_EQ(restoreDifferences(run), "");
        }
    }
}

TEST(WindowSize, TerminalWithoutASizeIsTakenAs80x25) {
    PtyOptions options;
    options.reportedSize = std::make_pair(0, 0);
    LaunchedRun run(options);
    const TextScreen title = runHeadless(KeyScript(), 0).shown;
    EXPECT_TRUE(run.waitForFrame(title)) << run.missing(title);
}

// SIGWINCH sent to the program every 16 ms while it lives, as while a
// window edge is being dragged.
class ResizeStorm {
  public:
    explicit ResizeStorm(pid_t program)
        : sender_([this, program] {
              while (!stopped_) {
                  ::kill(program, SIGWINCH);
                  std::this_thread::sleep_for(std::chrono::milliseconds(16));
              }
          }) {}
    ~ResizeStorm() {
        stopped_ = true;
        sender_.join();
    }
    ResizeStorm(const ResizeStorm&) = delete;
    ResizeStorm& operator=(const ResizeStorm&) = delete;

  private:
    std::atomic<bool> stopped_{false};
    std::thread sender_;
};

TEST(WindowSize, EscDuringAResizeStormIsALoneEscNotAnAltCombination) {
    SKIP_UNLESS_SHOWN(Shown::signalsFromOutside);
    LaunchedRun run;
    const KeyScript before = KeyScript().enter().line("1").type("123");
    run.play(before, 0, before.keys().size());
    const TextScreen typed = runHeadless(before, before.keys().size()).shown;
    ASSERT_TRUE(run.waitForFrame(typed)) << run.missing(typed);
    // Esc erased the entry, and the 9 is typed into it.
    const KeyScript escaped = KeyScript().enter().line("1").type("123").escape();
    const KeyScript after = KeyScript().enter().line("1").type("123").escape().type("9");
    const TextScreen erased = runHeadless(after, after.keys().size()).shown;
    {
        ResizeStorm storm(run.session.pid());
        run.type("\x1b");
        // The 9 follows once the Esc was decided alone, the program's redraws
        // read meanwhile.
        const TextScreen empty = runHeadless(escaped, escaped.keys().size()).shown;
        EXPECT_TRUE(run.waitForFrame(empty)) << run.missing(empty);
        run.type("9");
        EXPECT_TRUE(run.waitForFrame(erased)) << run.missing(erased);
    }
    EXPECT_TRUE(run.waitForFrame(erased)) << run.missing(erased);
    EXPECT_EQ(run.session.output.find('\a'), std::string::npos) << "a beep";
}

TEST(WindowSize, AStormOfWindowSignalsLosesNoKey) {
    SKIP_UNLESS_SHOWN(Shown::signalsFromOutside);
    LaunchedRun run;
    const KeyScript before = KeyScript().enter().line("1");
    run.play(before, 0, before.keys().size());
    // A 3 is typed at rounds 0, 600, 1200, 1800 and 2400, hence the five expected below. A key
    // lost or read twice amid the signals would change the entry.
    for (int i = 0; i < 3000; ++i) {
        run.session.sendSignal(SIGWINCH);
        if (i % 600 == 0) run.type("3");
    }
    const KeyScript after = KeyScript().enter().line("1").type("33333");
    const TextScreen typed = runHeadless(after, after.keys().size()).shown;
    EXPECT_TRUE(run.waitForFrame(typed)) << run.missing(typed);
}

}  // namespace
}  // namespace tasvenko::testing
