/*
 * Drives Terminal on pseudo-terminals and looks at the result from outside: the settings in force,
 * the file flags and the bytes that reach the master side. Most cases follow one path: note the
 * settings, take the terminal over, restore it by a call, a destructor or the terminate handler,
 * and compare. The output cases send more than the terminal buffers, so that the write has to wait
 * for a reader on another thread. Where signals matter, a byte written to a plain pipe stands for
 * a recorded signal, and PipeInterruption decides whether the waiting write goes on or ends in
 * ForcedEnd.
 */
#include "platform/posix/terminal.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <exception>
#include <future>
#include <optional>
#include <thread>

#include "core/io/forced_end.hpp"
#include "platform/posix/last_resort_handlers.hpp"
#include "platform/terminal/renderer.hpp"
#include "platform/terminal/sequences.hpp"
#include "support/pty/pty_pair.hpp"

namespace tasvenko {
namespace {

using testing::PtyPair;

// Answers a signal that comes while a write waits as the program does: takes
// it from the pipe, then ends the program with `status` or lets the write go on.
class PipeInterruption : public WriteInterruption {
  public:
    PipeInterruption(int readEnd, std::optional<int> status) : readEnd_(readEnd), status_(status) {}
    // Empties the pipe and counts each byte as one signal. The loop ends only when a read brings
    // no byte, so tests that record signals make the read end non-blocking; otherwise the read
    // after the last byte would wait for ever.
    std::optional<int> signalledDuringWrite() override {
        char recorded;
        while (::read(readEnd_, &recorded, 1) == 1) ++signals;
        return status_;
    }
    // Atomic because the writing thread counts here while another thread of the test compares the
    // count.
    std::atomic<int> signals{0};

  private:
    int readEnd_;
    std::optional<int> status_;
};

// Compares field by field, so that a failure names the part that differs, and includes the line
// speeds through their accessors.
void expectSameSettings(const termios& expected, const termios& actual) {
    EXPECT_EQ(expected.c_iflag, actual.c_iflag);
    EXPECT_EQ(expected.c_oflag, actual.c_oflag);
    EXPECT_EQ(expected.c_cflag, actual.c_cflag);
    EXPECT_EQ(expected.c_lflag, actual.c_lflag);
    EXPECT_EQ(0, std::memcmp(expected.c_cc, actual.c_cc, sizeof expected.c_cc));
    EXPECT_EQ(cfgetispeed(&expected), cfgetispeed(&actual));
    EXPECT_EQ(cfgetospeed(&expected), cfgetospeed(&actual));
}

TEST(TerminalRawMode, TakeOverSwitchesOffEveryKeyThePersonMustTypeAsAKey) {
    PtyPair pty;
    const termios before = pty.settings();
    Terminal terminal(pty.slave, false);
    ASSERT_TRUE(terminal.takeOver());

    const termios raw = pty.settings();
    // Each of these would keep keys from the program or show them: ICANON holds input back until a
    // line is complete, ISIG turns Ctrl-C into a signal, and IEXTEN lets Ctrl-V quote the next
    // key.
    for (tcflag_t flag : {ICANON, ECHO, ECHONL, ISIG, IEXTEN}) {
        SCOPED_TRACE(flag);
        EXPECT_EQ(0u, raw.c_lflag & flag);
    }
    // IXON would swallow Ctrl-S and Ctrl-Q, ICRNL would turn Enter from 13 into 10, and ISTRIP
    // would cut the eighth bit off each byte.
    for (tcflag_t flag : {IXON, ICRNL, INLCR, IGNCR, BRKINT, ISTRIP}) {
        SCOPED_TRACE(flag);
        EXPECT_EQ(0u, raw.c_iflag & flag);
    }
    // With VMIN 1 and VTIME 0 a blocking read returns as soon as one byte is there and has no
    // time-out.
    EXPECT_EQ(1, raw.c_cc[VMIN]);
    EXPECT_EQ(0, raw.c_cc[VTIME]);
    EXPECT_EQ(before.c_oflag, raw.c_oflag);  // output is processed as before
    EXPECT_EQ(before.c_cflag, raw.c_cflag);
    EXPECT_EQ(std::string(takeOverSequence), pty.shown());
}

TEST(TerminalRawMode, RestoreLeavesTheSettingsExactlyAsFoundAndASecondRestoreDoesNothing) {
    PtyPair pty;
    // Starts from settings a fresh terminal is unlikely to have, so a restore that merely put
    // common defaults back would be noticed.
    termios unusual = pty.settings();
    unusual.c_cc[VERASE] = 8;
    unusual.c_iflag |= IXOFF;
    tcsetattr(pty.slave, TCSANOW, &unusual);
    const termios before = pty.settings();

    Terminal terminal(pty.slave, false);
    ASSERT_TRUE(terminal.takeOver());
    // Takes the take-over sequence out of the output, so that the next look holds only what the
    // restore wrote.
    pty.shown();
    terminal.restore();
    expectSameSettings(before, pty.settings());
    EXPECT_EQ(std::string(restoreSequence), pty.shown());

    terminal.restore();
    expectSameSettings(before, pty.settings());
    EXPECT_EQ("", pty.shown());
    EXPECT_FALSE(terminal.takenOver());
}

TEST(TerminalRawMode, WithKeysAndScreenOnTwoTerminalsRawModeIsOnTheKeysOneOnly) {
    PtyPair keys;
    // The 60 columns belong to the screen terminal, so the check of windowSize below shows which
    // of the two is asked for its size.
    PtyPair screen(20, 60);
    const termios keysBefore = keys.settings();
    const termios screenBefore = screen.settings();
    Terminal terminal(keys.slave, false, screen.slave, false);
    // Neither is this process's controlling terminal.
    EXPECT_FALSE(terminal.resizesAreSignalled());
    ASSERT_TRUE(terminal.takeOver());
    EXPECT_EQ(keys.settings().c_lflag & ICANON, 0u);
    expectSameSettings(screenBefore, screen.settings());
    EXPECT_EQ(std::string(takeOverSequence), screen.shown());
    EXPECT_EQ(terminal.windowSize()->columns, 60);

    terminal.restore();
    expectSameSettings(keysBefore, keys.settings());
    expectSameSettings(screenBefore, screen.settings());
    EXPECT_EQ(std::string(restoreSequence), screen.shown());
    EXPECT_EQ("", keys.shown());
}

TEST(TerminalRawMode, AResumeTakesOverAgainButRestoresTheSettingsOfTheStart) {
    PtyPair pty;
    const termios before = pty.settings();
    Terminal terminal(pty.slave, false);
    ASSERT_TRUE(terminal.takeOver());
    terminal.restore();
    // Plays the part of a shell that switches echo off while the program is stopped. The second
    // take-over must not adopt this as the state to return to: the last comparison expects the
    // settings from before the first one.
    termios changedWhileStopped = before;
    changedWhileStopped.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(pty.slave, TCSANOW, &changedWhileStopped);

    ASSERT_TRUE(terminal.takeOver());
    EXPECT_EQ(0u, pty.settings().c_lflag & ICANON);
    pty.shown();
    terminal.restore();
    expectSameSettings(before, pty.settings());
}

TEST(TerminalRawMode, KeysTypedBeforeTheTakeOverAreKept) {
    PtyPair pty;
    pty.type("ab");  // still in the line editor of the cooked terminal
    Terminal terminal(pty.slave, false);
    ASSERT_TRUE(terminal.takeOver());
    // Without a newline, ab cannot be read in line mode; it becomes readable once ICANON is off.
    // Reading both bytes shows that the change of mode did not flush the input.
    ASSERT_TRUE(pty.waitTyped());
    char typed[8] = {};
    EXPECT_EQ(2, ::read(pty.slave, typed, sizeof typed));
    EXPECT_STREQ("ab", typed);
}

TEST(TerminalRawMode, TheDestructorRestores) {
    PtyPair pty;
    const termios before = pty.settings();
    {
        Terminal terminal(pty.slave, false);
        ASSERT_TRUE(terminal.takeOver());
    }
    expectSameSettings(before, pty.settings());
    EXPECT_NE(std::string::npos, pty.shown().find(std::string(restoreSequence)));
}

TEST(TerminalRawMode, StdTerminateRestoresBeforeTheProgramAborts) {
    PtyPair pty;
    const termios before = pty.settings();
    // The statement runs in a child process that shares the pseudo-terminal, so its effect can
    // still be examined here after the child has died. std::terminate does not destroy the local
    // Terminal, which leaves the restoring to the handlers.
    EXPECT_DEATH(
        {
            LastResortHandlers handlers;
            Terminal terminal(pty.slave, false);
            terminal.takeOver();
            std::terminate();
        },
        "");
    expectSameSettings(before, pty.settings());
    EXPECT_NE(std::string::npos, pty.shown().find(std::string(restoreSequence)));
}

TEST(TerminalRawMode, ADescriptorThatIsNoTerminalIsRefused) {
    int ends[2];
    ASSERT_EQ(0, ::pipe(ends));
    {
        // A pipe has no terminal settings to read, so the take-over must report failure and leave
        // the object not taken over.
        Terminal notATerminal(ends[1], false);
        EXPECT_FALSE(notATerminal.takeOver());
        EXPECT_FALSE(notATerminal.takenOver());
    }
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(TerminalSettings, EraseCharacterIsTheTerminalsVerase) {
    struct Row {
        cc_t verase;
        std::uint8_t expected;
    };
    // _POSIX_VDISABLE in the VERASE slot means that the terminal has no erase character; 127 is
    // expected in its place.
    for (Row row : {Row{127, 127}, Row{8, 8}, Row{_POSIX_VDISABLE, 127}}) {
        SCOPED_TRACE(static_cast<int>(row.verase));
        PtyPair pty;
        termios settings = pty.settings();
        settings.c_cc[VERASE] = row.verase;
        tcsetattr(pty.slave, TCSANOW, &settings);
        Terminal terminal(pty.slave, false);
        EXPECT_EQ(row.expected, terminal.eraseCharacter());
        ASSERT_TRUE(terminal.takeOver());
        EXPECT_EQ(row.expected, terminal.eraseCharacter());  // raw mode does not hide it
    }
}

TEST(TerminalSettings, WindowSizeIsReadAgainEachTime) {
    PtyPair pty(30, 100);
    Terminal terminal(pty.slave, false);
    auto size = terminal.windowSize();
    ASSERT_TRUE(size);
    EXPECT_EQ(30, size->rows);
    EXPECT_EQ(100, size->columns);

    pty.resize(24, 80);
    size = terminal.windowSize();
    ASSERT_TRUE(size);
    EXPECT_EQ(24, size->rows);
    EXPECT_EQ(80, size->columns);

    pty.resize(0, 0);  // a terminal that does not know its size
    // A size of 0 by 0 gives an empty result, so callers never get zero rows or columns from it.
    EXPECT_FALSE(terminal.windowSize());
}

TEST(TerminalOutput, ALargeWriteArrivesWhole) {
    PtyPair pty;
    termios settings = pty.settings();
    // With output processing off the bytes reach the master as they were written, so the arrived
    // text can be compared with the frame byte for byte.
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(pty.slave, TCSANOW, &settings);
    Terminal terminal(pty.slave, false);
    std::string frame;
    // The repeating alphabet makes a lost, doubled or misplaced piece show up in the comparison,
    // which a frame of one letter would not do for pieces in the wrong order.
    for (int i = 0; i < 200000; ++i) frame += static_cast<char>('a' + i % 26);

    std::string arrived;
    std::thread reader([&] {
        while (arrived.size() < frame.size()) arrived += pty.shown(100);
    });
    terminal.write(frame);  // blocks in partial writes while the reader catches up
    reader.join();
    EXPECT_EQ(frame, arrived);
}

TEST(TerminalRestore, TheFileFlagsAreGivenBackToADescriptorSharedWithTheShell) {
    // Without a controlling terminal the program may have only a copy of the
    // shell's descriptor, whose flags the shell shares: a non-blocking flag
    // left on would make the shell's own reads fail.
    PtyPair pty;
    const int before = ::fcntl(pty.slave, F_GETFL);
    int signalled[2];
    ASSERT_EQ(0, pipe(signalled));
    PipeInterruption interruption(signalled[0], std::nullopt);
    {
        // A duplicated descriptor shares its file status flags with the one it was made from, so a
        // flag set through the copy can be seen, and must be undone, through pty.slave.
        Terminal terminal(::dup(pty.slave), true);
        ASSERT_TRUE(terminal.takeOver());
        terminal.interruptWritesOn(signalled[0], interruption);
        EXPECT_NE(0, ::fcntl(pty.slave, F_GETFL) & O_NONBLOCK);
        terminal.restore();
        EXPECT_EQ(before, ::fcntl(pty.slave, F_GETFL)) << "after the restore";
        // The non-blocking flag has to come back with this call alone, as interruptWritesOn is not
        // called a second time.
        ASSERT_TRUE(terminal.takeOver());  // a return from suspension
        EXPECT_NE(0, ::fcntl(pty.slave, F_GETFL) & O_NONBLOCK);
    }
    EXPECT_EQ(before, ::fcntl(pty.slave, F_GETFL)) << "after the end";
    ::close(signalled[0]);
    ::close(signalled[1]);
}

TEST(TerminalOutput, AWriteTheTerminalDoesNotTakeGivesWayToASignalThatEndsTheProgram) {
    PtyPair pty;
    Terminal terminal(pty.slave, false);
    ASSERT_TRUE(terminal.takeOver());
    int signalled[2];
    ASSERT_EQ(0, pipe(signalled));
    ::fcntl(signalled[0], F_SETFL, O_NONBLOCK);
    // The status given here must travel through the ForcedEnd thrown by the write and come out of
    // the future below.
    PipeInterruption interruption(signalled[0], 143);
    terminal.interruptWritesOn(signalled[0], interruption);
    terminal.limitRestoreWait(20);  // the rest and the restore find the terminal taking nothing

    // Nobody reads the master: far more than the terminal buffers, with a
    // signal already recorded, must come back instead of waiting for ever.
    ASSERT_EQ(1, ::write(signalled[1], "s", 1));
    const std::string frame(4 << 20, 'a');
    // The write runs on its own thread, so that the test can stop waiting after ten seconds. A
    // result of 0 would mean that the write finished without a forced end.
    auto written = std::async(std::launch::async, [&] {
        try {
            terminal.write(frame);
        } catch (const ForcedEnd& end) {
            return end.status;
        }
        return 0;
    });
    const bool returned = written.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "the write waited for the terminal despite the signal";
    if (!returned) ::close(pty.master);  // lets the write fail, which ends the test program
    EXPECT_EQ(143, written.get());
    EXPECT_FALSE(terminal.takenOver()) << "the end restores";
    ::close(signalled[0]);
    ::close(signalled[1]);
}

TEST(TerminalOutput, AWriteThatASignalInterruptsWithoutAnEndGoesOutWhole) {
    PtyPair pty;
    termios settings = pty.settings();
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(pty.slave, TCSANOW, &settings);
    Terminal terminal(pty.slave, false);
    int signalled[2];
    ASSERT_EQ(0, pipe(signalled));
    ::fcntl(signalled[0], F_SETFL, O_NONBLOCK);
    // Without a status the interruption asks for no end, so the write must continue where it
    // stopped, neither skipping nor repeating bytes.
    PipeInterruption interruption(signalled[0], std::nullopt);
    terminal.interruptWritesOn(signalled[0], interruption);
    std::string frame;
    for (int i = 0; i < 200000; ++i) frame += static_cast<char>('a' + i % 26);

    // Signals come while the write waits for a reader that is not there yet:
    // each once the write has answered the one before.
    std::string arrived;
    std::thread reader([&] {
        // In round i the thread records one signal and waits until the count reaches i, so five
        // signals are not merged into one answer. Reading starts only after the last round; the
        // time limit keeps a round from spinning for ever.
        for (int i = 1; i <= 5; ++i) {
            ASSERT_EQ(1, ::write(signalled[1], "s", 1));
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (interruption.signals < i && std::chrono::steady_clock::now() < limit) {
                std::this_thread::yield();
            }
        }
        while (arrived.size() < frame.size()) arrived += pty.shown(100);
    });
    terminal.write(frame);
    reader.join();
    EXPECT_EQ(frame, arrived);
    // Asks for one answered signal at least, since a round that runs out of time moves on without
    // failing by itself.
    EXPECT_GT(interruption.signals, 0);
    ::close(signalled[0]);
    ::close(signalled[1]);
}

TEST(TerminalOutput, WithSignalsWatchedALargeWriteStillArrivesWhole) {
    PtyPair pty;
    termios settings = pty.settings();
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(pty.slave, TCSANOW, &settings);
    Terminal terminal(pty.slave, false);
    int signalled[2];
    ASSERT_EQ(0, pipe(signalled));
    PipeInterruption interruption(signalled[0], std::nullopt);
    // The descriptor is watched through the same path as in the tests with signals, but here only
    // the terminal becoming writable can let the write go on.
    terminal.interruptWritesOn(signalled[0], interruption);  // nothing is ever recorded
    std::string frame;
    for (int i = 0; i < 200000; ++i) frame += static_cast<char>('a' + i % 26);

    std::string arrived;
    std::thread reader([&] {
        while (arrived.size() < frame.size()) arrived += pty.shown(100);
    });
    terminal.write(frame);  // waits for the reader through the non-blocking descriptor
    // The reader fills the string on its own thread, so it must have finished before the
    // comparison reads it.
    reader.join();
    EXPECT_EQ(frame, arrived);
    ::close(signalled[0]);
    ::close(signalled[1]);
}

}  // namespace
}  // namespace tasvenko
