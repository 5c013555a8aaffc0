// The title screen, the main menu and a calculation screen with its result as
// the program draws them in a terminal, against pictures written from the
// screens' drawing tables (the forms of expected_screens.hpp), and, for
// screens that have none, against the frame the same keys give headless.

#include <gtest/gtest.h>

#include <vector>

#include "support/expected_screens.hpp"
#include "support/headless_run.hpp"
#include "support/pty/launcher.hpp"

namespace tasvenko::testing {
namespace {

// Waits until the terminal shows the screen, then compares.
void expectScreenShown(LaunchedRun& run, const ExpectedScreen& expected,
                       const std::vector<MaskedCells>& masked = {}) {
    run.waitUntil([&](const VtermScreen& screen) { return shows(screen, expected, masked); });
    expectShows(run.vterm, expected, masked);
}

TEST(Screens, TitleScreenAsDrawn) {
    LaunchedRun run;
    // The second line of the first box is the program's own; only its colours count.
    expectScreenShown(run, finishedTitleScreen, {{6, 21, 41}});
}

TEST(Screens, MainMenuAsDrawn) {
    LaunchedRun run;
    run.type("\r");
    expectScreenShown(run, finishedMainMenu);
}

TEST(Screens, CalculationScreenWithItsResult) {
    LaunchedRun run;
    run.type("\r1\r2\r3\r");
    expectScreenShown(run, powerFromTwoAmpsAndThreeVolts);
}

TEST(Screens, WrongSelectionNoticeAndRedoFromStart) {
    for (const KeyScript& keys :
         {KeyScript().enter().line("11"), KeyScript().enter().line("1,2")}) {
        LaunchedRun run;
        run.play(keys, 0, keys.keys().size());
        const TextScreen frame = runHeadless(keys, keys.keys().size()).shown;
        EXPECT_TRUE(run.waitForFrame(frame)) << run.missing(frame) << textPicture(run.vterm);
    }
}

}  // namespace
}  // namespace tasvenko::testing
