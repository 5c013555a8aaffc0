#include "platform/posix/terminal_keys.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/io/forced_end.hpp"
#include "support/pty/pty_pair.hpp"
#include "support/scripted_console.hpp"

namespace tasvenko {
namespace {

using testing::PtyPair;

// The terminal taken over as the program does, keys read from it.
struct TerminalInput : ::testing::Test {
    TerminalInput() { terminal.takeOver(); }

    PtyPair pty;
    Terminal terminal{pty.slave, false};
    SignalPipe pipe;
    SignalResponse signals{pipe, &terminal};
    TerminalKeys keys{terminal, signals, true};
};

TEST_F(TerminalInput, TypedBytesArriveAsKeysInOrderWithControlKeysAsCharacters) {
    // Ctrl-C, Ctrl-Z, Ctrl-S, Ctrl-Q, Ctrl-V, Ctrl-O, Ctrl-\ and Enter reach the program.
    pty.type("a\x03\x1a\x13\x11\x16\x0f\x1c\rZ");
    const std::vector<std::uint8_t> expected = {'a', 3, 26, 19, 17, 22, 15, 28, 13, 'Z'};
    for (std::uint8_t code : expected) {
        SCOPED_TRACE(static_cast<int>(code));
        EXPECT_EQ(Key::character(code), keys.nextEvent());
    }
}

TEST_F(TerminalInput, AnEscapeSequenceSplitAcrossTwoReadsIsOneKey) {
    // The clock is first read once the key source has taken "\x1b[" and waits
    // for the rest: only then is the rest typed, so the two parts are read
    // apart. The clock stands still, so the time-out cannot decide it early
    // however slow the machine is.
    std::string rest = "A";
    const auto typeTheRest = [&] {
        if (!rest.empty()) {
            pty.type(rest);
            rest.clear();
        }
        return std::chrono::steady_clock::time_point{};
    };
    TerminalKeys split{terminal, signals, true, typeTheRest};
    pty.type("\x1b[");
    EXPECT_EQ(Key::of(KeyCode::up), split.nextEvent());
    EXPECT_TRUE(rest.empty()) << "the sequence was read in one part";
    pty.type("q");
    EXPECT_EQ(Key::character('q'), split.nextEvent());
}

TEST_F(TerminalInput, ALoneEscBecomesEscOnceTheTimeOutPasses) {
    pty.type("\x1b");
    EXPECT_EQ(Key::character(27), keys.nextEvent());
    pty.type("x");
    EXPECT_EQ(Key::character('x'), keys.nextEvent());
}

TEST_F(TerminalInput, KeyWaitingSeesTypedAndReadAheadKeys) {
    EXPECT_FALSE(keys.keyWaiting());
    pty.type("ab");
    ASSERT_TRUE(pty.waitTyped());
    EXPECT_TRUE(keys.keyWaiting());
    EXPECT_EQ(Key::character('a'), keys.nextEvent());
    EXPECT_TRUE(keys.keyWaiting());  // b was read together with a
    EXPECT_EQ(Key::character('b'), keys.nextEvent());
    EXPECT_FALSE(keys.keyWaiting());
}

TEST_F(TerminalInput, DiscardDropsReadAheadAndQueuedKeys) {
    pty.type("abc");
    EXPECT_EQ(Key::character('a'), keys.nextEvent());  // b and c are read ahead
    pty.type("de");
    ASSERT_TRUE(pty.waitTyped());  // d and e wait in the terminal's queue
    keys.discardTypeAhead();
    EXPECT_FALSE(keys.keyWaiting());
    pty.type("z");
    EXPECT_EQ(Key::character('z'), keys.nextEvent());
}

TEST_F(TerminalInput, ALongPasteArrivesWholeAndInOrder) {
    std::string paste;
    for (int i = 0; i < 100000; ++i) paste += static_cast<char>('!' + i % 90);
    std::thread typist([&] { pty.type(paste); });
    std::string received;
    while (received.size() < paste.size()) {
        Key key = keys.nextEvent().key;
        ASSERT_EQ(KeyCode::character, key.code);
        received += static_cast<char>(key.ch);
    }
    typist.join();
    EXPECT_EQ(paste, received);
    EXPECT_FALSE(keys.keyWaiting());
}

// Keys read with a clock the test moves: every look at it is 16 ms later and
// finds another SIGWINCH recorded, as while a window edge is being dragged, so
// every wait is woken before its time-out. `typeAt` types `later` at the look
// that reads that time.
struct TerminalInputInAResizeStorm : ::testing::Test {
    using Clock = std::chrono::steady_clock;

    TerminalInputInAResizeStorm() { terminal.takeOver(); }

    Clock::time_point look() {
        now += std::chrono::milliseconds(16);
        pipe.record(SIGWINCH);
        if (!later.empty() && now - start >= typeAt) {
            pty.type(later);
            later.clear();
            EXPECT_TRUE(pty.waitTyped());
        }
        return now;
    }

    PtyPair pty;
    Terminal terminal{pty.slave, false};
    SignalPipe pipe;
    SignalResponse signals{pipe, &terminal};
    const Clock::time_point start{};
    Clock::time_point now = start;
    std::string later;
    std::chrono::milliseconds typeAt{0};
    TerminalKeys keys{terminal, signals, true, [this] { return look(); }};
};

TEST_F(TerminalInputInAResizeStorm, ALoneEscIsDecidedOnceItsTimeOutPassedSinceItCame) {
    pty.type("\x1b");
    EXPECT_EQ(Key::character(27), testing::nextKey(keys));
    // Decided at the first look past 50 ms after the look that saw it come.
    EXPECT_GE(now - start, std::chrono::milliseconds(16 + escapeTimeoutMilliseconds));
    EXPECT_LT(now - start, std::chrono::milliseconds(32 + escapeTimeoutMilliseconds));
    pty.type("9");
    EXPECT_EQ(Key::character('9'), testing::nextKey(keys));
}

TEST_F(TerminalInputInAResizeStorm, TheRestOfASequenceWithinTheTimeOutStillJoinsIt) {
    later = "[A";
    typeAt = std::chrono::milliseconds(48);
    pty.type("\x1b");
    EXPECT_EQ(Key::of(KeyCode::up), testing::nextKey(keys));
}

TEST(TerminalInputErase, TheTerminalsEraseCharacterIsBackspace) {
    PtyPair pty;
    termios settings = pty.settings();
    settings.c_cc[VERASE] = '#';
    tcsetattr(pty.slave, TCSANOW, &settings);
    Terminal terminal(pty.slave, false);
    ASSERT_TRUE(terminal.takeOver());
    SignalPipe pipe;
    SignalResponse signals(pipe, &terminal);
    TerminalKeys keys(terminal, signals, true);
    pty.type("#\x08");
    EXPECT_EQ(Key::character(8), keys.nextEvent());
    EXPECT_EQ(Key::character(8), keys.nextEvent());
}

// Reads a key, which must end the program: exits with the forced end's
// status when the terminal was restored by then, otherwise with 99.
void endsTheProgram(TerminalKeys& keys, const Terminal& terminal) {
    try {
        keys.nextEvent();
    } catch (const ForcedEnd& end) {
        ::_exit(terminal.takenOver() ? 99 : end.status);
    }
    ::_exit(98);
}

TEST(TerminalInputHangUp, AHungUpTerminalEndsTheProgramQuietly) {
    EXPECT_EXIT(
        {
            PtyPair pty;
            Terminal terminal(pty.slave, false);
            terminal.takeOver();
            SignalPipe pipe;
            SignalResponse signals(pipe, &terminal);
            TerminalKeys keys(terminal, signals, true);
            ::close(pty.master);
            pty.master = ::open("/dev/null", O_RDONLY);
            endsTheProgram(keys, terminal);
        },
        ::testing::ExitedWithCode(hangUpStatus), "");
}

// poll fails (EINVAL) when given more descriptors than the process may have.
// The limit goes back at the exit, which opens files.
void letPollFail() {
    static rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    std::atexit([] { ::setrlimit(RLIMIT_NOFILE, &saved); });
    rlimit one = saved;
    one.rlim_cur = 1;
    ::setrlimit(RLIMIT_NOFILE, &one);
}

TEST(TerminalInputHangUp, AWaitThatFailsEndsTheProgramRatherThanFailingForEver) {
    EXPECT_EXIT(
        {
            ::alarm(10);  // a wait retried for ever ends by SIGALRM instead
            PtyPair pty;
            Terminal terminal(pty.slave, false);
            terminal.takeOver();
            SignalPipe pipe;
            SignalResponse signals(pipe, &terminal);
            TerminalKeys keys(terminal, signals, true);
            letPollFail();
            endsTheProgram(keys, terminal);
        },
        ::testing::ExitedWithCode(hangUpStatus), "");
}

}  // namespace
}  // namespace tasvenko
