// The Windows program's screens under Wine, against the same pictures as the
// terminal program's (expected_screens.hpp) and, for screens that have none,
// against the frame the same keys give headless.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expected_screens.hpp"
#include "support/headless_run.hpp"
#include "support/long_session.hpp"
#include "wine_run.hpp"

namespace tasvenko::testing {
namespace {

void expectScreenShown(WineRun& run, const ExpectedScreen& expected,
                       const std::vector<MaskedCells>& masked = {}) {
    run.waitUntil([&](const VtermScreen& screen) { return shows(screen, expected, masked); });
    expectShows(run.vterm, expected, masked);
}

TEST(WineScreens, TitleScreen) {
    WineRun run;
    // The second line of the first box is the program's own; only its colours count.
    expectScreenShown(run, finishedTitleScreen, {{6, 21, 41}});
}

TEST(WineScreens, MainMenu) {
    WineRun run;
    run.type("\r");
    expectScreenShown(run, finishedMainMenu);
}

TEST(WineScreens, CalculationWithItsResult) {
    WineRun run;
    run.type("\r1\r2\r3\r");
    expectScreenShown(run, powerFromTwoAmpsAndThreeVolts);
}

TEST(WineScreens, WrongSelectionNoticeAndRedoFromStart) {
    for (const KeyScript& keys :
         {KeyScript().enter().line("11"), KeyScript().enter().line("1,2")}) {
        WineRun run;
        run.play(keys, 0, keys.keys().size());
        const TextScreen frame = runHeadless(keys, keys.keys().size()).shown;
        EXPECT_TRUE(run.waitForFrame(frame)) << run.missing(frame) << textPicture(run.vterm);
    }
}

// Every screen and every editing key of the long session, through Wine's key
// events and the program's mapping of them.
TEST(WineScreens, LongSessionShowsTheHeadlessFrameAtEveryCheckpoint) {
    const KeyScript script = longSession();
    WineRun run;
    std::size_t typed = 0;
    for (const Checkpoint& checkpoint : script.checkpoints()) {
        SCOPED_TRACE(checkpoint.name);
        run.play(script, typed, checkpoint.keyCount);
        typed = checkpoint.keyCount;
        const TextScreen frame = runHeadless(script, checkpoint.keyCount).shown;
        EXPECT_TRUE(run.waitForFrame(frame)) << run.missing(frame) << textPicture(run.vterm);
    }
    EXPECT_EQ(run.exitStatus(), 0);
}

// The cells outside the top-left 80x25 that are not blanks in the default colours.
std::string drawnOutside(const VtermScreen& screen) {
    std::string report;
    for (int row = 1; row <= screen.rows(); ++row) {
        for (int column = 1; column <= screen.columns(); ++column) {
            if (row <= screenRows && column <= screenColumns) continue;
            const VtermCell cell = screen.cell(row, column);
            if (cell.character != U' ' || cell.background != unknownColor) {
                report += "row " + std::to_string(row) + " column " + std::to_string(column) + "\n";
            }
        }
    }
    return report;
}

// Wine's console has the size of the terminal it starts in.
TEST(WineScreens, LargerWindowShowsTheScreenAtTheTopLeft) {
    WineRun run(terminalOfSize(30, 100));
    const TextScreen title = runHeadless(KeyScript(), 0).shown;
    EXPECT_TRUE(run.waitForFrame(title)) << run.missing(title);
    EXPECT_EQ(drawnOutside(run.vterm).substr(0, 200), "");
}

TEST(WineScreens, SmallerWindowShowsTheSizeNotice) {
    WineRun run(terminalOfSize(20, 70));
    EXPECT_TRUE(
        run.waitForText(1, 1, "tasvenko needs a terminal of at least 80x25; this one is 70x20."))
        << textPicture(run.vterm);
    EXPECT_FALSE(run.vterm.cursorVisible());
}

}  // namespace
}  // namespace tasvenko::testing
