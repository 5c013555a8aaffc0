// The program with standard input and standard output both redirected and no
// terminal at all (a new session has no controlling terminal): keys come from
// the input bytes, from a file or a pipe (none when standard input is closed),
// and only a failure line may reach standard output.

#include <gtest/gtest.h>

#include <string>

#include "support/pty/launcher.hpp"

namespace tasvenko::testing {
namespace {

struct RedirectedCase {
    const char* name;
    const char* keys;
    int status;
    const char* output;
};

const RedirectedCase redirectedCases[] = {
    {"ExitEntry", "\r10\r", 0, ""},
    {"CalculationAndExit", "\r1\r2\r3\r\r10\r", 0, ""},
    {"InputEndingInAnEntry", "\r1", 255,
     "\r\nInput past end of file in module TASVENKO at address 1A2C:004A\r\n"},
};

class RedirectedRun : public ::testing::TestWithParam<RedirectedCase> {};

TEST_P(RedirectedRun, EndsWithItsStatusAndOnlyAFailureLineOnStandardOutput) {
    const RedirectedCase& c = GetParam();
    for (InputKind kind : {InputKind::file, InputKind::pipe}) {
        SCOPED_TRACE(kind == InputKind::file ? "file" : "pipe");
        const UnseenRun run = launcher().runUnseen(c.keys, kind);
        EXPECT_FALSE(run.killed) << "the program did not end";
        EXPECT_EQ(run.exitStatus, c.status);
        EXPECT_EQ(run.standardOutput, c.output);
    }
}

INSTANTIATE_TEST_SUITE_P(Each, RedirectedRun, ::testing::ValuesIn(redirectedCases),
                         [](const ::testing::TestParamInfo<RedirectedCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(RedirectedRunClosed, ClosedStandardInputIsAnEmptyOne) {
    // Started as `tasvenko <&-` from a script: the program must not read its
    // own descriptors as keys, and ends at the first entry.
    const UnseenRun run = launcher().runUnseen("", InputKind::closed);
    EXPECT_FALSE(run.killed) << "the program did not end";
    EXPECT_EQ(run.exitStatus, 255);
    EXPECT_EQ(run.standardOutput,
              "\r\nInput past end of file in module TASVENKO at address 1A2C:0035\r\n");
}

}  // namespace
}  // namespace tasvenko::testing
