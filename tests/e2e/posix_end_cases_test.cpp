// How the POSIX program ends and stops in the hard cases: any signal whose
// default action ends a process, the stop signals sent from outside, signals
// that come while the terminal takes no output, memory that runs out, a
// file-size limit on redirected output, and too few file descriptors or too
// small a stack at the start.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/headless_run.hpp"
#include "support/output_language.hpp"
#include "support/pty/launcher.hpp"
#include "support/pty/process_activity.hpp"
#include "support/pty/restore_check.hpp"
#include "support/pty/temp_file.hpp"

namespace tasvenko::testing {
namespace {

// "\r1\r12" leaves the program in the first box of screen 1 with 12 typed.
constexpr const char* inAnEntry = "\r1\r12";

PtyOptions withoutSanitizerHandlers() {
    PtyOptions options;
    options.environment.push_back(
        "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0");
    return options;
}

struct NamedSignal {
    std::string name;
    int signal;
};

void PrintTo(const NamedSignal& named, std::ostream* os) {
    *os << named.name;
}

// Signals whose default action ends the process: those answered on purpose,
// and a sample of the others, the real-time ones included.
std::vector<NamedSignal> endingSignals() {
    std::vector<NamedSignal> signals = {
        {"Sighup", SIGHUP},       {"Sigterm", SIGTERM},        {"Sigusr1", SIGUSR1},
        {"Sigusr2", SIGUSR2},     {"Sigalrm", SIGALRM},        {"Sigprof", SIGPROF},
        {"Sigvtalrm", SIGVTALRM}, {"Sigsys", SIGSYS},          {"Sigxcpu", SIGXCPU},
        {"Sigrtmin", SIGRTMIN},   {"Sigrtmin5", SIGRTMIN + 5}, {"Sigrtmax", SIGRTMAX},
    };
#ifdef SIGSTKFLT
    signals.push_back({"Sigstkflt", SIGSTKFLT});
#endif
#ifdef SIGPOLL
    signals.push_back({"Sigpoll", SIGPOLL});
#endif
#ifdef SIGPWR
    signals.push_back({"Sigpwr", SIGPWR});
#endif
    return signals;
}

class EndingSignal : public ::testing::TestWithParam<std::size_t> {};

TEST_P(EndingSignal, RestoresTheTerminalAndEndsTheProgramByTheSignal) {
    SKIP_UNLESS_SHOWN(Shown::signalsFromOutside);
    const int signal = endingSignals()[GetParam()].signal;
    if (signal >= SIGRTMIN && signal <= SIGRTMAX) {
        SKIP_UNLESS_SHOWN(Shown::realTimeSignals);
    }
    LaunchedRun run(withoutSanitizerHandlers());
    run.type(inAnEntry);
    ASSERT_TRUE(run.waitForText(8, 39, "12")) << textPicture(run.vterm);
    run.session.sendSignal(signal);
    const auto status = run.session.waitExit(responseLimitMs);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    // A shell shows this as the status 128 + signal.
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal)
        << "wait status " << std::hex << *status;
    EXPECT_EQ(restoreDifferences(run), "");
}

INSTANTIATE_TEST_SUITE_P(EverySignalThatEndsAProcess, EndingSignal,
                         ::testing::Range<std::size_t>(0, endingSignals().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                             return endingSignals()[param.param].name;
                         });

class StopSignal : public ::testing::TestWithParam<NamedSignal> {};

TEST_P(StopSignal, RestoresTheTerminalBeforeTheStopAndTheReturnRedraws) {
    SKIP_UNLESS_SHOWN(Shown::jobControl);
    PtyOptions options;
    options.jobControl = true;
    LaunchedRun run(options);
    const KeyScript keys = KeyScript().enter().line("1").type("12");
    run.play(keys, 0, keys.keys().size());
    const TextScreen waiting = runHeadless(keys, keys.keys().size()).shown;
    ASSERT_TRUE(run.waitForFrame(waiting)) << run.missing(waiting);

    run.session.sendSignal(GetParam().signal);
    ASSERT_TRUE(run.session.waitStopped()) << "the program did not stop";
    run.settle();
    EXPECT_EQ(restoreDifferences(run), "") << "while stopped";

    // Whatever the shell writes meanwhile must be gone after the return, and
    // the modes it leaves (colours, a hidden cursor, autowrap) must not matter.
    run.vterm.feed(
        "\x1b[0m\x1b[H\x1b[2J$ jobs\r\n[1]+  Stopped\r\n$ fg\r\n\x1b[31;42m\x1b[?25l\x1b[?7h");
    run.session.sendSignal(SIGCONT);
    ASSERT_TRUE(run.session.waitContinued());
    EXPECT_TRUE(run.waitForRawMode());
    EXPECT_TRUE(run.waitForFrame(waiting)) << run.missing(waiting);

    // The entry goes on where it was.
    const KeyScript more = KeyScript().enter().line("1").type("123").enter();
    run.type("3\r");
    const TextScreen after = runHeadless(more, more.keys().size()).shown;
    EXPECT_TRUE(run.waitForFrame(after)) << run.missing(after);
}

INSTANTIATE_TEST_SUITE_P(FromOutside, StopSignal,
                         ::testing::Values(NamedSignal{"Sigtstp", SIGTSTP},
                                           NamedSignal{"Sigttin", SIGTTIN},
                                           NamedSignal{"Sigttou", SIGTTOU}),
                         [](const ::testing::TestParamInfo<NamedSignal>& param) {
                             return param.param.name;
                         });

// The program's terminal with its output suspended, as a terminal that takes
// no more output leaves it: every write waits.
class SuspendedOutput {
  public:
    explicit SuspendedOutput(int master)
        : slave_(::open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        EXPECT_GE(slave_, 0);
        ::tcflow(slave_, TCOOFF);
    }
    ~SuspendedOutput() {
        ::tcflow(slave_, TCOON);
        ::close(slave_);
    }
    SuspendedOutput(const SuspendedOutput&) = delete;
    SuspendedOutput& operator=(const SuspendedOutput&) = delete;

  private:
    int slave_;
};

class SignalAtTheEnd : public ::testing::TestWithParam<NamedSignal> {};

TEST_P(SignalAtTheEnd, TheLastFrameArrivesWholeBeforeTheRestore) {
    SKIP_UNLESS_SHOWN(Shown::resizeDuringTheRun);
    SKIP_UNLESS_SHOWN(Shown::signalsFromOutside);
    const KeyScript keys = KeyScript().enter().type("10");
    LaunchedRun run;
    run.play(keys, 0, keys.keys().size());
    const TextScreen typed = runHeadless(keys, keys.keys().size()).shown;
    ASSERT_TRUE(run.waitForFrame(typed)) << run.missing(typed);
    {
        const SuspendedOutput suspended(run.session.masterFd());
        // The exit: its frame waits for the terminal, once the program has
        // read the Enter and its writes have stopped.
        const pid_t program = run.session.pid();
        const std::optional<ProcessActivity> waiting = activityOf(program);
        ASSERT_TRUE(waiting) << "the system does not count the program's reads";
        run.type("\r");
        ASSERT_TRUE(waitUntilRead(program, *waiting, 1)) << "the Enter was not read";
        // Each signal comes once the program has taken the one before from
        // its signal pipe and waits again.
        for (int i = 0; i < 5; ++i) {
            const std::optional<ProcessActivity> before = activityOf(program);
            ASSERT_TRUE(before);
            run.session.sendSignal(GetParam().signal);
            ASSERT_TRUE(waitUntilAnswered(program, *before))
                << "signal " << i << " was not answered";
        }
    }
    EXPECT_EQ(run.exitStatus(), 0);
    const KeyScript all = KeyScript().enter().line("10");
    const TextScreen last = runHeadlessToEnd(all, all.keys().size()).shown;
    EXPECT_EQ(run.missing(last), "") << textPicture(run.vterm);
    EXPECT_EQ(restoreDifferences(run), "");
}

INSTANTIATE_TEST_SUITE_P(WhileTheOutputWaits, SignalAtTheEnd,
                         ::testing::Values(NamedSignal{"Sigwinch", SIGWINCH},
                                           NamedSignal{"Sigcont", SIGCONT}),
                         [](const ::testing::TestParamInfo<NamedSignal>& param) {
                             return param.param.name;
                         });

TEST(ResizeStorm, NoSequenceIsCutWhileTheTerminalTakesNoOutput) {
    SKIP_UNLESS_SHOWN(Shown::resizeDuringTheRun);
    SKIP_UNLESS_SHOWN(Shown::programOutput);
    SKIP_UNLESS_SHOWN(Shown::environmentOfTheRun);
    // 24-bit colours: frames dense with long sequences, so that a write the
    // terminal takes only in part stops inside one.
    PtyOptions options;
    options.environment.push_back("COLORTERM=truecolor");
    LaunchedRun run(options);
    const TextScreen title = runHeadless(KeyScript(), 0).shown;
    ASSERT_TRUE(run.waitForFrame(title)) << run.missing(title);
    // Nothing is read meanwhile: the redraws fill the terminal's buffer and
    // the program's writes stop part way, each time a signal comes.
    // Each signal comes once the program has answered the one before; a
    // resize to the size the terminal has already sends none.
    const pid_t program = run.session.pid();
    int rows = options.rows;
    for (int i = 0; i < 60; ++i) {
        const std::optional<ProcessActivity> before = activityOf(program);
        ASSERT_TRUE(before) << "the system does not count the program's reads";
        if (i % 3 == 0) {
            const bool changes = rows != (i % 2 ? 30 : 25);
            rows = i % 2 ? 30 : 25;
            run.session.resize(rows, i % 2 ? 100 : 80);
            if (!changes) continue;
        } else {
            run.session.sendSignal(SIGWINCH);
        }
        ASSERT_TRUE(waitUntilAnswered(program, *before)) << "signal " << i << " was not answered";
    }
    run.session.resize(25, 80);
    run.type("\r");
    const KeyScript keys = KeyScript().enter();
    const TextScreen menu = runHeadless(keys, keys.keys().size()).shown;
    EXPECT_TRUE(run.waitForFrame(menu)) << run.missing(menu);
    EXPECT_EQ(foreignOutput(run.session.output), "");
}

// Out of memory at every moment of a session: the program built with an
// operator new that fails from the Nth allocation on. Each run either ends
// normally (N lies beyond the session's allocations) or shows the stop's line
// and ends with its status; never an abort without it.
TEST(OutOfMemory, EveryAllocationThatFailsEndsWithTheStopsLine) {
    SKIP_UNLESS_SHOWN(Shown::environmentOfTheRun);
    const KeyScript keys = KeyScript().enter().line("1").line("2").line("3").enter().line("10");
    std::string bytes;
    for (const ScriptKey& key : keys.keys()) bytes += key.bytes;
    const TempFile input(bytes);
    const std::string line = "Out of memory in module TASVENKO at address ";
    for (bool outputOnTheTerminal : {false, true}) {
        bool endedNormally = false;
        for (int first = 0; first < 400 && !endedNormally; ++first) {
            SCOPED_TRACE((outputOnTheTerminal ? "output on the terminal, " : "output to a file, ") +
                         std::string("allocation ") + std::to_string(first) + " fails");
            const TempFile output;
            PtyOptions options;
            options.environment.push_back("TASVENKO_FAILING_ALLOCATION=" + std::to_string(first));
            options.standardInputFile = input.path();
            if (!outputOnTheTerminal) options.standardOutputFile = output.path();
            TerminalRun run(options, false, TASVENKO_PLAIN_PROGRAM);
            const int status = run.exitStatus();
            endedNormally = status == 0;
            if (endedNormally) break;
            ASSERT_EQ(status, 255) << textPicture(run.vterm);
            if (outputOnTheTerminal) {
                EXPECT_NE(run.session.output.find(line), std::string::npos)
                    << textPicture(run.vterm);
            } else {
                EXPECT_EQ(output.contents().find("\r\n" + line), 0u) << output.contents();
            }
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_TRUE(endedNormally) << "no run came to the normal end";
    }
}

TEST(FileSizeLimit, AFullFileIsAFailedWriteOfTheFailureLine) {
    SKIP_UNLESS_SHOWN(Shown::environmentOfTheRun);
    const TempFile output;
    PtyOptions options;
    options.standardOutputFile = output.path();
    options.resourceLimits.push_back({RLIMIT_FSIZE, 0});
    LaunchedRun run(options);
    run.type("\r1\r1E39\r");
    EXPECT_EQ(run.exitStatus(), 255);
    EXPECT_EQ(output.contents(), "");
    EXPECT_EQ(restoreDifferences(run), "");
}

// Resource limits at the start, on the plain program: the sanitizers' checks
// need descriptors of their own, and their runtime a larger stack. Within the
// program's needs a whole session runs; below them the program ends with one
// line and status 1 before it touches the terminal.
struct StartUpLimit {
    const char* name;
    int resource;
    long value;
    bool sessionRuns;
};

const StartUpLimit startUpLimits[] = {
    {"FiveDescriptors", RLIMIT_NOFILE, 5, true},
    // No room for the signal pipe.
    {"FourDescriptors", RLIMIT_NOFILE, 4, false},
    {"StackOf64KiB", RLIMIT_STACK, 64 * 1024, true},
    // Below the program's floor, yet enough for the loader to reach main.
    {"StackOf40KiB", RLIMIT_STACK, 40 * 1024, false},
};

class StartUpEdge : public ::testing::TestWithParam<StartUpLimit> {};

TEST_P(StartUpEdge, ASessionRunsOrTheStartEndsWithOneLineAndStatusOne) {
    SKIP_UNLESS_SHOWN(Shown::environmentOfTheRun);
    const StartUpLimit& limit = GetParam();
    PtyOptions options;
    options.resourceLimits.push_back({limit.resource, limit.value});
    TerminalRun run(options, limit.sessionRuns, TASVENKO_PLAIN_PROGRAM);
    if (limit.sessionRuns) {
        const KeyScript keys = KeyScript().enter().line("1").type("12");
        run.play(keys, 0, keys.keys().size());
        const TextScreen waiting = runHeadless(keys, keys.keys().size()).shown;
        EXPECT_TRUE(run.waitForModel(waiting)) << textPicture(run.vterm);
        run.type("\r3\r\r10\r");
        EXPECT_EQ(run.exitStatus(), 0);
        EXPECT_EQ(restoreDifferences(run), "");
        return;
    }
    EXPECT_EQ(run.exitStatus(), 1);
    // Standard error is the terminal: its one line is all that shows.
    const std::string& said = run.session.output;
    EXPECT_TRUE(said.size() > 2 && said.find("\r\n") == said.size() - 2) << said;
    EXPECT_EQ(termiosDifferences(run.session.initialSettings(), run.session.terminalSettings()),
              "");
}

INSTANTIATE_TEST_SUITE_P(Limits, StartUpEdge, ::testing::ValuesIn(startUpLimits),
                         [](const ::testing::TestParamInfo<StartUpLimit>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace tasvenko::testing
