// The Windows program under Wine with standard input and standard output both
// redirected and no terminal at all: keys come from the input bytes, from a
// file or a pipe, and only a failure line may reach standard output.

#include <gtest/gtest.h>

#include <string>

#include "support/unseen_run.hpp"

namespace tasvenko::testing {
namespace {

UnseenRun runRedirected(const std::string& keys, InputKind kind) {
    UnseenRun run = runWithoutTerminal(TASVENKO_RUN_UNDER_WINE, keys, kind, 20000,
                                       {TASVENKO_WINE_PREFIX, TASVENKO_WINDOWS_PROGRAM});
    EXPECT_FALSE(run.killed) << "the program did not end";
    return run;
}

TEST(WineRedirectedRun, ExitEndsWithStatusZeroAndAFailureLineWithStatus255) {
    for (InputKind kind : {InputKind::file, InputKind::pipe}) {
        SCOPED_TRACE(kind == InputKind::file ? "file" : "pipe");
        const UnseenRun exit = runRedirected("\r1\r2\r3\r\r10\r", kind);
        EXPECT_EQ(exit.exitStatus, 0);
        EXPECT_EQ(exit.standardOutput, "");
        const UnseenRun ended = runRedirected("\r1", kind);
        EXPECT_EQ(ended.exitStatus, 255);
        EXPECT_EQ(ended.standardOutput,
                  "\r\nInput past end of file in module TASVENKO at address 1A2C:004A\r\n");
    }
}

}  // namespace
}  // namespace tasvenko::testing
