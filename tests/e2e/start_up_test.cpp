// Ways of starting the program that scripts, cron, service managers and
// editors use: standard streams closed, a terminal on the standard streams
// that is not the controlling terminal, and standard input on another
// terminal than the controlling one (`tasvenko </dev/pts/3`).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "support/expected_screens.hpp"
#include "support/headless_run.hpp"
#include "support/pty/launcher.hpp"
#include "support/pty/pty_pair.hpp"
#include "support/pty/restore_check.hpp"
#include "support/pty/temp_file.hpp"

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

// Another terminal beside the program's controlling one, as the /dev/pts/N of
// another window: keys are typed there, and its screen is read back through a
// libvterm of its own. No signal reaches the program from it.
class OtherTerminal {
  public:
    OtherTerminal() : initial_(pty_.settings()) {}

    int slave() const { return pty_.slave; }
    void type(std::string_view bytes) { pty_.type(bytes); }
    void resize(int rows, int columns) {
        pty_.resize(rows, columns);
        vterm.resize(rows, columns);
    }
    bool inRawMode() const { return (pty_.settings().c_lflag & ICANON) == 0; }
    // Its settings now against those before the program started.
    std::string settingsChanges() const { return termiosDifferences(initial_, pty_.settings()); }

    // Feeds its output until `holds` is true of the program or of its screen,
    // or the limit passes.
    bool waitUntil(const std::function<bool()>& holds) {
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            vterm.feed(pty_.shown(30));
            if (holds()) return true;
            if (std::chrono::steady_clock::now() - start >
                std::chrono::milliseconds(responseLimitMs)) {
                return false;
            }
        }
    }
    bool waitForFrame(const TextScreen& frame) {
        return waitUntil([&] { return LaunchedRun::missingIn(vterm, frame).empty(); });
    }
    bool waitForText(std::string_view text) {
        return waitUntil([&] {
            for (int row = 1; row <= vterm.rows(); ++row) {
                if (vterm.rowText(row).find(text) != std::string::npos) return true;
            }
            return false;
        });
    }

    VtermScreen vterm;

  private:
    PtyPair pty_;
    termios initial_;
};

const TextScreen& titleFrame() {
    static const TextScreen frame = runHeadless(KeyScript(), 0).shown;
    return frame;
}

const TextScreen& menuFrame() {
    static const TextScreen frame = runHeadless(KeyScript().enter(), 1).shown;
    return frame;
}

// The screen's terminal sends no SIGWINCH: a change of its size is still seen.
void expectResizesSeen(OtherTerminal& screen) {
    screen.resize(20, 60);
    EXPECT_TRUE(screen.waitForText("60x20.")) << textPicture(screen.vterm);
    screen.resize(25, 80);
    EXPECT_TRUE(screen.waitForFrame(menuFrame()))
        << LaunchedRun::missingIn(screen.vterm, menuFrame());
}

TEST(AnotherTerminal, KeysAndScreenOnATerminalThatIsNotTheControllingOne) {
    SKIP_UNLESS_SHOWN(Shown::terminalKeyBytes);
    OtherTerminal other;
    PtyOptions options;
    options.standardInputTerminal = other.slave();
    options.standardOutputTerminal = other.slave();
    LaunchedRun run(options, false);
    ASSERT_TRUE(other.waitUntil([&] { return other.inRawMode(); }));
    EXPECT_TRUE(other.waitForFrame(titleFrame())) << textPicture(other.vterm);
    other.type("\r");
    EXPECT_TRUE(other.waitForFrame(menuFrame())) << textPicture(other.vterm);
    expectResizesSeen(other);
    other.type("10\r");
    EXPECT_EQ(run.exitStatus(), 0);
    EXPECT_EQ(other.settingsChanges(), "");
    // The controlling terminal is neither read nor drawn on.
    EXPECT_EQ(run.session.output, "");
    EXPECT_EQ(termiosDifferences(run.session.initialSettings(), run.session.terminalSettings()),
              "");
}

TEST(AnotherTerminal, KeysFromOneTerminalAndTheScreenOnAnother) {
    SKIP_UNLESS_SHOWN(Shown::terminalKeyBytes);
    OtherTerminal keys;
    OtherTerminal screen;
    PtyOptions options;
    options.standardInputTerminal = keys.slave();
    options.standardOutputTerminal = screen.slave();
    LaunchedRun run(options, false);
    ASSERT_TRUE(keys.waitUntil([&] { return keys.inRawMode(); }));
    EXPECT_TRUE(screen.waitForFrame(titleFrame())) << textPicture(screen.vterm);
    keys.type("\r");
    EXPECT_TRUE(screen.waitForFrame(menuFrame())) << textPicture(screen.vterm);
    expectResizesSeen(screen);
    // The screen's terminal keeps its own settings: its keys are not the program's.
    EXPECT_EQ(screen.settingsChanges(), "");
    keys.type("10\r");
    EXPECT_EQ(run.exitStatus(), 0);
    EXPECT_EQ(keys.settingsChanges(), "");
    EXPECT_EQ(run.session.output, "");
}

TEST(AnotherTerminal, WithOutputToAFileTheScreenIsWhereTheKeysAreTyped) {
    SKIP_UNLESS_SHOWN(Shown::terminalKeyBytes);
    OtherTerminal other;
    const TempFile output;
    PtyOptions options;
    options.standardInputTerminal = other.slave();
    options.standardOutputFile = output.path();
    LaunchedRun run(options, false);
    ASSERT_TRUE(other.waitUntil([&] { return other.inRawMode(); }));
    EXPECT_TRUE(other.waitForFrame(titleFrame())) << textPicture(other.vterm);
    // 1e99 is too large for the first quantity of screen 1; with output
    // redirected no key is awaited.
    other.type("\r1\r1e99\r");
    EXPECT_EQ(run.exitStatus(), 255);
    EXPECT_TRUE(std::regex_match(
        output.contents(),
        std::regex("\r\nOverflow in module TASVENKO at address [0-9A-F]{4}:[0-9A-F]{4}\r\n")))
        << output.contents();
    EXPECT_EQ(other.settingsChanges(), "");
    EXPECT_EQ(run.session.output, "");
}

}  // namespace
}  // namespace tasvenko::testing
