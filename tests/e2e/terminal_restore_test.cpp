// Every way the program ends leaves the terminal as it was found, and a
// suspension gives the terminal back until the program continues.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <optional>

#include "support/headless_run.hpp"
#include "support/pty/launcher.hpp"
#include "support/pty/process_activity.hpp"
#include "support/pty/restore_check.hpp"

namespace tasvenko::testing {
namespace {

struct WayOut {
    const char* name;
    const char* keys;       // typed once the title screen waits
    const char* keyPrompt;  // typed once the key prompt shows, if any
    int signal;             // sent from outside during the entry, if any
};

// "\r1\r12" leaves the program in the first box of screen 1 with 12 typed.
constexpr WayOut waysOut[] = {
    {"Exit", "\r10\r", nullptr, 0},           {"Stop", "\r5.5%\r", "x", 0},
    {"Break", "\r1\r12\x03", "x", 0},         {"Sigterm", "\r1\r12", nullptr, SIGTERM},
    {"Sighup", "\r1\r12", nullptr, SIGHUP},   {"Sigint", "\r1\r12", nullptr, SIGINT},
    {"Sigquit", "\r1\r12", nullptr, SIGQUIT},
};

class TerminalRestore : public ::testing::TestWithParam<WayOut> {};

TEST_P(TerminalRestore, TerminalIsAsBeforeAfterTheProgramEnds) {
    const WayOut& way = GetParam();
    if (way.signal) SKIP_UNLESS_SHOWN(Shown::signalsFromOutside);
    SKIP_UNLESS_SHOWN(Shown::programOutput);
    LaunchedRun run;
    run.type(way.keys);
    if (way.keyPrompt) {
        ASSERT_TRUE(run.waitUntil([](const VtermScreen& screen) {
            for (int row = 1; row <= screenRows; ++row)
                if (screen.rowText(row).find("Hit any key") != std::string::npos) return true;
            return false;
        })) << textPicture(run.vterm);
        run.type(way.keyPrompt);
    }
    if (way.signal) {
        ASSERT_TRUE(run.waitForText(8, 39, "12")) << textPicture(run.vterm);
        run.session.sendSignal(way.signal);
    }
    auto status = run.session.waitExit(responseLimitMs);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    if (way.signal) {
        EXPECT_TRUE(WIFSIGNALED(*status) || WIFEXITED(*status));
        if (WIFSIGNALED(*status)) {
            EXPECT_EQ(WTERMSIG(*status), way.signal);
        }
    }
    EXPECT_EQ(restoreDifferences(run), "");
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, TerminalRestore, ::testing::ValuesIn(waysOut),
                         [](const ::testing::TestParamInfo<WayOut>& param) {
                             return std::string(param.param.name);
                         });

// Signals the program does not answer on purpose but that end it all the same:
// the last-resort handlers give the terminal back, and the process still ends
// by the signal. The crash signals are sent from outside, which is how their
// handlers see them too; the sanitizers' own crash reports are switched off so
// that the program's handlers are the ones installed.
struct FatalSignal {
    const char* name;
    int signal;
};

constexpr FatalSignal fatalSignals[] = {
    {"Sigusr1", SIGUSR1}, {"Sigusr2", SIGUSR2},     {"Sigalrm", SIGALRM}, {"Sigabrt", SIGABRT},
    {"Sigxcpu", SIGXCPU}, {"Sigvtalrm", SIGVTALRM}, {"Sigprof", SIGPROF}, {"Sigsys", SIGSYS},
    {"Sigsegv", SIGSEGV}, {"Sigbus", SIGBUS},       {"Sigfpe", SIGFPE},   {"Sigill", SIGILL},
    {"Sigtrap", SIGTRAP},
#ifdef SIGPWR
    {"Sigpwr", SIGPWR},
#endif
};

class LastResort : public ::testing::TestWithParam<FatalSignal> {};

TEST_P(LastResort, TheTerminalIsRestoredAndTheProgramDiesByTheSignal) {
    SKIP_UNLESS_SHOWN(Shown::signalsFromOutside);
    const int signal = GetParam().signal;
    if (signal == SIGABRT) {
        SKIP_UNLESS_SHOWN(Shown::abortFromOutside);
    }
    PtyOptions options;
    options.environment.push_back(
        "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0");
    LaunchedRun run(options);
    run.type("\r1\r12");
    ASSERT_TRUE(run.waitForText(8, 39, "12")) << textPicture(run.vterm);
    run.session.sendSignal(signal);
    auto status = run.session.waitExit(responseLimitMs);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal)
        << "wait status " << std::hex << *status;
    EXPECT_EQ(restoreDifferences(run), "");
}

INSTANTIATE_TEST_SUITE_P(EveryFatalSignal, LastResort, ::testing::ValuesIn(fatalSignals),
                         [](const ::testing::TestParamInfo<FatalSignal>& param) {
                             return std::string(param.param.name);
                         });

TEST(Suspension, TerminatedWhileStoppedEndsRestored) {
    SKIP_UNLESS_SHOWN(Shown::jobControl);
    // What a shell does for kill %1: SIGTERM, then SIGCONT so that it is seen.
    PtyOptions options;
    options.jobControl = true;
    LaunchedRun run(options);
    run.type("\r1\r12");
    ASSERT_TRUE(run.waitForText(8, 39, "12")) << textPicture(run.vterm);
    run.session.sendSignal(SIGTSTP);
    ASSERT_TRUE(run.session.waitStopped());
    run.session.sendSignal(SIGTERM);
    run.session.sendSignal(SIGCONT);
    auto status = run.session.waitExit(responseLimitMs);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM);
    EXPECT_EQ(restoreDifferences(run), "");
}

TEST(Suspension, WhereTheSystemCannotStopItTheProgramCarriesOn) {
    SKIP_UNLESS_SHOWN(Shown::signalsFromOutside);
    // Started straight under the terminal, the program's process group is
    // orphaned: the kernel does not stop it, and it must take the terminal
    // back at once rather than stay in cooked mode.
    LaunchedRun run;
    const KeyScript keys = KeyScript().enter().line("1").type("12");
    run.play(keys, 0, keys.keys().size());
    const TextScreen waiting = runHeadless(keys, keys.keys().size()).shown;
    ASSERT_TRUE(run.waitForFrame(waiting));
    run.session.sendSignal(SIGTSTP);
    run.settle();
    EXPECT_TRUE(run.waitForRawMode());
    run.type("3");
    const KeyScript more = KeyScript().enter().line("1").type("123");
    const TextScreen typed = runHeadless(more, more.keys().size()).shown;
    EXPECT_TRUE(run.waitForFrame(typed)) << run.missing(typed);
}

// Sends SIGWINCH, each once the program has answered the one before, while
// nothing reads the terminal, until an answer writes nothing but the signal
// handler's byte to its pipe: the terminal takes no more output.
::testing::AssertionResult redrawUntilTheOutputStops(LaunchedRun& run) {
    const pid_t program = run.session.pid();
    for (int i = 0; i < 100; ++i) {
        const std::optional<ProcessActivity> before = activityOf(program);
        if (!before) return ::testing::AssertionFailure() << "the system does not count writes";
        run.session.sendSignal(SIGWINCH);
        if (!waitUntilAnswered(program, *before)) {
            return ::testing::AssertionFailure() << "signal " << i << " was not answered";
        }
        const std::optional<ProcessActivity> after = activityOf(program);
        if (after && after->bytesWritten - before->bytesWritten <= 1) {
            return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure() << "the output still went on after 100 redraws";
}

TEST(BlockedOutput, TerminationSignalEndsTheProgramWhileTheTerminalTakesNoOutput) {
    SKIP_UNLESS_SHOWN(Shown::signalsFromOutside);
    LaunchedRun run;
    run.type("\r1\r12");
    ASSERT_TRUE(run.waitForText(8, 39, "12")) << textPicture(run.vterm);
    // The terminal stops reading; full redraws fill its buffer until the
    // program's writes cannot go on.
    ASSERT_TRUE(redrawUntilTheOutputStops(run));
    run.session.sendSignal(SIGTERM);
    EXPECT_TRUE(run.session.waitExitUnread(3000)) << "SIGTERM ignored while the output is blocked";
    auto status = run.session.waitExit(responseLimitMs);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM);
    EXPECT_EQ(termiosDifferences(run.session.initialSettings(), run.session.terminalSettings()),
              "");
}

TEST(BlockedOutput, ScreenIsWholeOnceTheTerminalTakesOutputAgain) {
    SKIP_UNLESS_SHOWN(Shown::signalsFromOutside);
    // Frames held up while the terminal took nothing go out whole once it
    // takes output again, and the answer to the signals redraws everything.
    LaunchedRun run;
    const KeyScript keys = KeyScript().enter().line("1").type("12");
    run.play(keys, 0, keys.keys().size());
    const TextScreen waiting = runHeadless(keys, keys.keys().size()).shown;
    ASSERT_TRUE(run.waitForFrame(waiting));
    ASSERT_TRUE(redrawUntilTheOutputStops(run));
    run.type("3");
    const KeyScript more = KeyScript().enter().line("1").type("123");
    const TextScreen typed = runHeadless(more, more.keys().size()).shown;
    EXPECT_TRUE(run.waitForFrame(typed)) << run.missing(typed);
}

TEST(HangUp, ClosedTerminalEndsTheProgramEvenWithHangUpIgnored) {
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGHUP ignored" : "SIGHUP caught");
        PtyOptions options;
        options.ignoreHangUp = ignored;
        LaunchedRun run(options);
        run.type("\r1\r12");
        ASSERT_TRUE(run.waitForText(8, 39, "12")) << textPicture(run.vterm);
        run.session.hangUp();
        EXPECT_TRUE(run.session.waitExit(responseLimitMs).has_value())
            << "still running after a hang-up";
    }
}

}  // namespace
}  // namespace tasvenko::testing
