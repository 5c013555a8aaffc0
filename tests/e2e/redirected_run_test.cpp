// The real program with standard input and standard output both redirected and
// no terminal at all (a new session has no controlling terminal): keys come
// from the input bytes (none when standard input is closed), and only a
// failure line may reach standard output.

#include <gtest/gtest.h>

#include <string>

#include "support/terminal_run.hpp"
#include "support/unseen_run.hpp"

namespace tasvenko::testing {
namespace {

UnseenRun runRedirected(const std::string& keys, InputKind kind) {
    UnseenRun run = runWithoutTerminal(builtProgram(), keys, kind);
    EXPECT_FALSE(run.killed) << "the program did not end";
    return run;
}

TEST(RedirectedRun, ExitEntryEndsWithStatusZeroAndNothingOnStandardOutput) {
    for (InputKind kind : {InputKind::file, InputKind::pipe}) {
        SCOPED_TRACE(kind == InputKind::file ? "file" : "pipe");
        const UnseenRun run = runRedirected("\r10\r", kind);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.standardOutput, "");
    }
}

TEST(RedirectedRun, InputEndingInAnEntryGivesTheFailureLineWithoutAKeyWait) {
    for (InputKind kind : {InputKind::file, InputKind::pipe}) {
        SCOPED_TRACE(kind == InputKind::file ? "file" : "pipe");
        const UnseenRun run = runRedirected("\r1", kind);
        EXPECT_EQ(run.exitStatus, 255);
        EXPECT_EQ(run.standardOutput,
                  "\r\nInput past end of file in module TASVENKO at address 1A2C:004A\r\n");
    }
}

TEST(RedirectedRun, ClosedStandardInputIsAnEmptyOne) {
    // Started as `tasvenko <&-` from a script: the program must not read its
    // own descriptors as keys, and ends at the first entry.
    const UnseenRun run = runRedirected("", InputKind::closed);
    EXPECT_EQ(run.exitStatus, 255);
    EXPECT_EQ(run.standardOutput,
              "\r\nInput past end of file in module TASVENKO at address 1A2C:0035\r\n");
}

}  // namespace
}  // namespace tasvenko::testing
