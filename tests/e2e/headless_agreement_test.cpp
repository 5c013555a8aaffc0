// One long session typed into the program in a pseudo-terminal and run
// headless on a scripted console: every screen and every editing key, and at
// every checkpoint the terminal, as libvterm reads it back, must show exactly
// the frame the headless run last sent.

#include <gtest/gtest.h>

#include "support/headless_run.hpp"
#include "support/long_session.hpp"
#include "support/output_language.hpp"
#include "support/pty/launcher.hpp"

namespace tasvenko::testing {
namespace {

TEST(HeadlessAgreement, TerminalShowsTheHeadlessFrameAtEveryCheckpoint) {
    const KeyScript script = longSession();
    LaunchedRun run;
    std::size_t typed = 0;
    for (const Checkpoint& checkpoint : script.checkpoints()) {
        SCOPED_TRACE(checkpoint.name);
        run.play(script, typed, checkpoint.keyCount);
        typed = checkpoint.keyCount;

        HeadlessFrame expected = runHeadless(script, checkpoint.keyCount);
        bool last = typed == script.keys().size();
        if (last) {
            EXPECT_TRUE(expected.ended);
        } else {
            ASSERT_EQ(expected.stop, failure::inputPastEnd) << "the script left the entries";
        }
        EXPECT_TRUE(run.waitForFrame(expected.shown))
            << run.missing(expected.shown) << "terminal:\n"
            << textPicture(run.vterm) << "headless:\n"
            << textPicture(expected.shown);
    }
    EXPECT_EQ(run.exitStatus(), 0);
    SKIP_UNLESS_SHOWN(Shown::programOutput);
    EXPECT_EQ(foreignOutput(run.session.output), "");
}

}  // namespace
}  // namespace tasvenko::testing
