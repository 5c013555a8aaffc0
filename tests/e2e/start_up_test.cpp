// Ways of starting the program that scripts, cron, service managers and
// editors use: standard streams closed, and a terminal on the standard streams
// that is not the controlling terminal.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "support/expected_screens.hpp"
#include "support/pty/launcher.hpp"
#include "support/pty/restore_check.hpp"

namespace tasvenko::testing {
namespace {

bool anyRowHas(const VtermScreen& screen, const std::string& text) {
    for (int row = 1; row <= screenRows; ++row) {
        if (screen.rowText(row).find(text) != std::string::npos) return true;
    }
    return false;
}

struct ClosedStreams {
    const char* name;
    std::vector<int> closed;
    const char* keys;   // typed once raw mode is on; none when input is closed
    const char* shown;  // a text the terminal shows at the end, if any
};

const ClosedStreams closedStreamCases[] = {
    // An empty input: the first entry (on the title screen) reads its end.
    {"StandardInput", {0}, nullptr, "Input past end of file in module TASVENKO"},
    // The same, and the failure line goes nowhere.
    {"AllThree", {0, 1, 2}, nullptr, nullptr},
    // Keys from the terminal; the failure line is discarded, and with output
    // redirected the program does not wait for a key.
    {"StandardOutput", {1}, "\r5.5%\r", nullptr},
};

class ClosedStandardStreams : public ::testing::TestWithParam<ClosedStreams> {};

TEST_P(ClosedStandardStreams, EndWithTheStopOfAnEmptyInputOrADiscardedOutput) {
    const ClosedStreams& streams = GetParam();
    if (streams.closed.size() == 3) SKIP_UNLESS_SHOWN(Shown::allStandardStreamsClosed);
    PtyOptions options;
    options.closedDescriptors = streams.closed;
    LaunchedRun run(options, streams.keys != nullptr);
    if (streams.keys) run.type(streams.keys);
    EXPECT_EQ(run.exitStatus(), 255) << textPicture(run.vterm);
    EXPECT_FALSE(anyRowHas(run.vterm, "Hit any key")) << textPicture(run.vterm);
    if (streams.shown) {
        EXPECT_TRUE(anyRowHas(run.vterm, streams.shown)) << textPicture(run.vterm);
    }
    SKIP_UNLESS_SHOWN(Shown::programOutput);
    EXPECT_EQ(restoreDifferences(run), "");
}

INSTANTIATE_TEST_SUITE_P(Closed, ClosedStandardStreams, ::testing::ValuesIn(closedStreamCases),
                         [](const ::testing::TestParamInfo<ClosedStreams>& param) {
                             return std::string(param.param.name);
                         });

TEST(NoControllingTerminal, TheTerminalOnStandardInputServesAsIfItWereTheControllingOne) {
    PtyOptions options;
    options.withoutControllingTerminal = true;
    LaunchedRun run(options);
    // The second line of the first box is the program's own; only its colours count.
    const std::vector<MaskedCells> ownLine = {{6, 21, 41}};
    run.waitUntil(
        [&](const VtermScreen& screen) { return shows(screen, finishedTitleScreen, ownLine); });
    expectShows(run.vterm, finishedTitleScreen, ownLine);
    run.type("\r");
    run.waitUntil([](const VtermScreen& screen) { return shows(screen, finishedMainMenu); });
    expectShows(run.vterm, finishedMainMenu);
    run.type("10\r");
    EXPECT_EQ(run.exitStatus(), 0);
    SKIP_UNLESS_SHOWN(Shown::programOutput);
    EXPECT_EQ(restoreDifferences(run), "");
}

}  // namespace
}  // namespace tasvenko::testing
