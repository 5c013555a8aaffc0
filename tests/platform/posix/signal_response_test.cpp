#include "platform/posix/signal_response.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "core/io/forced_end.hpp"
#include "platform/posix/terminal_keys.hpp"
#include "platform/terminal/renderer.hpp"
#include "platform/terminal/sequences.hpp"
#include "support/pty/process_activity.hpp"
#include "support/pty/pty_pair.hpp"
#include "support/scripted_console.hpp"

namespace tasvenko {
namespace {

using testing::PtyPair;

bool sameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Waits for the child to stop or end; empty when it does neither in time.
std::optional<int> waitChild(pid_t child) {
    for (int tries = 0; tries < 500; ++tries) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG | WUNTRACED) == child) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// Sets the terminal up as the program does (taken over, the signal handlers
// installed, keys read through the signal response), hands the keys to `use`,
// and ends as the program does when the wait ends it.
template <typename Use>
void withProgramTerminal(int slave, Use use) {
    Terminal terminal(slave, false);
    terminal.takeOver();
    SignalPipe pipe;
    pipe.install();
    SignalResponse signals(pipe, &terminal);
    TerminalKeys keys(terminal, signals, true);
    try {
        use(keys);
    } catch (const ForcedEnd&) {
        EXPECT_TRUE(signals.terminated());
        terminal.restore();
        signals.dieIfTerminated();
    }
}

TEST(SignalResponse, ATerminationSignalRestoresTheTerminalAndEndsByThatSignal) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        PtyPair pty;
        const termios before = pty.settings();
        auto waitAfterASignal = [signal](TerminalKeys& keys) {
            ::kill(::getpid(), signal);  // recorded only; acted on in the wait
            keys.nextEvent();
        };
        EXPECT_EXIT(withProgramTerminal(pty.slave, waitAfterASignal),
                    ::testing::KilledBySignal(signal), "");
        EXPECT_TRUE(sameSettings(before, pty.settings()));
        EXPECT_NE(std::string::npos, pty.shown().find(std::string(restoreSequence)));
    }
}

TEST(SignalResponse, ASuspensionRestoresTheTerminalAndTheReturnTakesItOverAgain) {
    PtyPair pty;
    const termios before = pty.settings();
    pid_t child = ::fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        ::setpgid(0, 0);  // a group of its own with a parent in the session, so it may stop
        withProgramTerminal(pty.slave, [](TerminalKeys& keys) {
            ::kill(::getpid(), SIGTSTP);
            Key key = testing::nextKey(keys);
            _exit(key == Key::character('x') ? 0 : 3);  // leaves the terminal as it is now
        });
    }

    auto stopped = waitChild(child);
    ASSERT_TRUE(stopped);
    ASSERT_TRUE(WIFSTOPPED(*stopped));
    EXPECT_TRUE(sameSettings(before, pty.settings()));
    std::string whileStopped = pty.shown();
    EXPECT_NE(std::string::npos, whileStopped.find(std::string(restoreSequence)));

    ::kill(child, SIGCONT);
    pty.type("x");
    auto ended = waitChild(child);
    if (!ended) ::kill(child, SIGKILL);
    ASSERT_TRUE(ended);
    ASSERT_TRUE(WIFEXITED(*ended));
    EXPECT_EQ(0, WEXITSTATUS(*ended));
    EXPECT_EQ(0u, pty.settings().c_lflag & ICANON);  // raw again
    EXPECT_NE(std::string::npos, pty.shown().find(std::string(takeOverSequence)));
}

TEST(SignalResponse, ASignalThatComesDuringTheWaitWakesIt) {
    PtyPair pty;
    const termios before = pty.settings();
    pid_t child = ::fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        withProgramTerminal(pty.slave, [](TerminalKeys& keys) {
            keys.nextEvent();
            _exit(3);
        });
    }
    // Once the take-over is on the terminal, the child's next sleep is its wait.
    pty.shownUntil(takeOverSequence);
    EXPECT_TRUE(testing::waitUntilAsleepWith(child, [](const testing::ProcessActivity&) {
        return true;
    })) << "the child never waited";
    ::kill(child, SIGTERM);
    auto ended = waitChild(child);
    if (!ended) ::kill(child, SIGKILL);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFSIGNALED(*ended) && WTERMSIG(*ended) == SIGTERM);
    EXPECT_TRUE(sameSettings(before, pty.settings()));
}

TEST(SignalResponse, AReturnWithoutAStopStillPutsRawModeBack) {
    PtyPair pty;
    Terminal terminal(pty.slave, false);
    ASSERT_TRUE(terminal.takeOver());
    SignalPipe pipe;
    SignalResponse signals(pipe, &terminal);
    TerminalKeys keys(terminal, signals, true);
    pty.shown();

    termios cooked = pty.settings();  // as a shell leaves it for a stopped job
    cooked.c_lflag |= ICANON | ECHO | ISIG;
    tcsetattr(pty.slave, TCSANOW, &cooked);
    pipe.record(SIGCONT);
    pipe.record(SIGCONT);
    // The key is typed once the take-over is on the terminal: typed while the
    // terminal is still cooked it would be echoed.
    std::string shown;
    std::thread typist([&] {
        shown = pty.shownUntil(takeOverSequence);
        pty.type("x");
    });
    // The wait answers the signals first: the terminal is taken back, so the
    // screen is to be drawn again, whole.
    EXPECT_EQ(InputEvent::Kind::windowChange, keys.nextEvent().kind);
    EXPECT_EQ(Key::character('x'), keys.nextEvent());
    typist.join();
    EXPECT_EQ(0u, pty.settings().c_lflag & (ICANON | ECHO | ISIG));
    shown += pty.shown();
    EXPECT_EQ(std::string(takeOverSequence), shown);  // once for both
    EXPECT_EQ(0, pipe.takeSignal());
}

TEST(SignalResponse, ATerminationSignalRecordedAfterTheLastWaitStillEndsTheProgram) {
    EXPECT_EXIT(
        {
            SignalPipe pipe;
            pipe.install();
            SignalResponse signals(pipe, nullptr);
            ::kill(::getpid(), SIGTERM);
            signals.dieIfTerminated();
            _exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

TEST(SignalPipe, AnIgnoredTerminationSignalStaysIgnored) {
    struct sigaction ignore = {};
    struct sigaction previous = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGHUP, &ignore, &previous);
    {
        SignalPipe pipe;
        pipe.install();
        struct sigaction now = {};
        sigaction(SIGHUP, nullptr, &now);
        EXPECT_EQ(SIG_IGN, now.sa_handler);
        sigaction(SIGTERM, nullptr, &now);
        EXPECT_NE(SIG_DFL, now.sa_handler);
    }
    struct sigaction after = {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(SIG_DFL, after.sa_handler);  // the pipe gives the handlers back
    sigaction(SIGHUP, &previous, nullptr);
}

}  // namespace
}  // namespace tasvenko
