// The title screen, the main menu and a calculation screen with its result as
// the real program draws them in a terminal, against pictures written from the
// screens' drawing tables (the forms of expected_screens.hpp).

#include <gtest/gtest.h>

#include <vector>

#include "support/expected_screens.hpp"
#include "support/terminal_run.hpp"

namespace tasvenko::testing {
namespace {

// Waits until the terminal shows the screen, then compares.
void expectScreenShown(TerminalRun& run, const ExpectedScreen& expected,
                       const std::vector<MaskedCells>& masked = {}) {
    run.waitUntil([&](const VtermScreen& screen) { return shows(screen, expected, masked); });
    expectShows(run.vterm, expected, masked);
}

TEST(Screens, TitleScreenAsDrawn) {
    TerminalRun run;
    // The second line of the first box is the program's own; only its colours count.
    expectScreenShown(run, finishedTitleScreen, {{6, 21, 41}});
}

TEST(Screens, MainMenuAsDrawn) {
    TerminalRun run;
    run.type("\r");
    expectScreenShown(run, finishedMainMenu);
}

TEST(Screens, CalculationScreenWithItsResult) {
    TerminalRun run;
    run.type("\r1\r2\r3\r");
    expectScreenShown(run, powerFromTwoAmpsAndThreeVolts);
}

}  // namespace
}  // namespace tasvenko::testing
