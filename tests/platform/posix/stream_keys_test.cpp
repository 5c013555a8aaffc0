/*
 * Feeds bytes through a pipe or a file to StreamKeys and checks which keys come out. The fixture
 * writes into one end of a pipe while the key source reads the other, with a signal pipe and a
 * response that has no terminal to restore. Each test sends its bytes before it asks for a key,
 * since nextEvent waits when there is nothing to read. The cases also cover bytes read ahead, the
 * lasting end of input, signals answered during a wait, and a wait that fails.
 */
#include "platform/posix/stream_keys.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/pty/temp_file.hpp"

namespace tasvenko {
namespace {

struct PipeEnds {
    PipeEnds() {
        if (::pipe(ends) != 0) throw std::runtime_error("pipe");
    }
    int ends[2];
};

// Standard input as a pipe the test writes into.
struct RedirectedInput : ::testing::Test {
    ~RedirectedInput() override {
        ::close(readEnd);
        if (writeEnd >= 0) ::close(writeEnd);
    }
    void send(std::string_view bytes) {
        ASSERT_EQ(static_cast<ssize_t>(bytes.size()),
                  ::write(writeEnd, bytes.data(), bytes.size()));
    }
    void endInput() {
        ::close(writeEnd);
        // Marks the end as closed, so the destructor does not close a number that may by then
        // belong to another descriptor.
        writeEnd = -1;
    }

    // The order of these members matters: they are initialised from top to bottom, and the key
    // source at the end needs the read end and the signal response.
    PipeEnds made;
    int readEnd = made.ends[0];
    int writeEnd = made.ends[1];
    SignalPipe pipe;
    SignalResponse signals{pipe, nullptr};
    StreamKeys keys{readEnd, signals};
};

TEST_F(RedirectedInput, EveryByteIsOneKeyWithItsOwnMeaning) {
    // The length 10 covers the bytes up to \xcd, and the zero byte is appended on its own, which
    // gives 11 bytes for the 11 keys below. ESC [ A stays three keys here instead of becoming one
    // cursor key.
    send(std::string("a\x7f\x08\x1b[A\r\n\x03\xcd", 10) + std::string(1, '\0'));
    const std::vector<Key> expected = {
        Key::character('a'),
        Key::character(127),
        Key::character(8),
        Key::character(27),
        Key::character('['),
        Key::character('A'),
        Key::character(13),
        Key::character(10),
        Key::character(3),
        Key::character(205),
        Key::of(KeyCode::noCharacter),
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i], keys.nextEvent());
    }
}

TEST_F(RedirectedInput, TheEndOfInputIsReportedOnEveryReadAfterIt) {
    send("x");
    endInput();
    EXPECT_TRUE(keys.keyWaiting());
    EXPECT_EQ(Key::character('x'), keys.nextEvent());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(keys.keyWaiting());  // so the caller reads the end at once
        EXPECT_EQ(Key::of(KeyCode::endOfInput), keys.nextEvent());
    }
}

TEST_F(RedirectedInput, KeyWaitingSaysWhetherAByteIsThereWithoutReadingIt) {
    EXPECT_FALSE(keys.keyWaiting());
    send("ab");
    EXPECT_TRUE(keys.keyWaiting());
    EXPECT_EQ(Key::character('a'), keys.nextEvent());
    EXPECT_TRUE(keys.keyWaiting());  // b was read ahead with a
    EXPECT_EQ(Key::character('b'), keys.nextEvent());
    EXPECT_FALSE(keys.keyWaiting());
}

TEST_F(RedirectedInput, DiscardDropsWhatWasReadAheadAndLeavesTheRestOfTheInput) {
    send("abc");
    EXPECT_EQ(Key::character('a'), keys.nextEvent());
    // b and c were read together with a, so dropping them leaves nothing waiting, while d, sent
    // afterwards, still arrives.
    keys.discardTypeAhead();
    EXPECT_FALSE(keys.keyWaiting());
    send("d");
    EXPECT_EQ(Key::character('d'), keys.nextEvent());
}

TEST_F(RedirectedInput, ASignalWhileWaitingIsAnsweredAndTheWaitGoesOn) {
    pipe.record(SIGWINCH);
    send("k");
    EXPECT_EQ(Key::character('k'), keys.nextEvent());
    EXPECT_EQ(0, pipe.takeSignal());  // answered, so the wait does not spin on it
}

// Reads one key while poll fails (EINVAL: more descriptors than the process
// may have), then lets the process have its descriptors again.
Key readKeyWhilePollFails(StreamKeys& keys) {
    rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    rlimit one = saved;
    // Only the soft limit is lowered: the hard limit stays, so the process may raise it again
    // afterwards, and descriptors already open remain usable.
    one.rlim_cur = 1;
    ::setrlimit(RLIMIT_NOFILE, &one);
    const Key key = keys.nextEvent().key;
    ::setrlimit(RLIMIT_NOFILE, &saved);
    return key;
}

TEST_F(RedirectedInput, AWaitThatFailsIsTheEndOfInput) {
    EXPECT_EXIT(
        {
            ::alarm(10);  // a wait retried for ever ends by SIGALRM instead
            ::_exit(readKeyWhilePollFails(keys) == Key::of(KeyCode::endOfInput) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(RedirectedFile, AFileGivesItsBytesAndThenTheEndOfInput) {
    const testing::TempFile keys("1\r\n");
    const int file = keys.openForReading();
    ASSERT_GE(file, 0);
    SignalPipe pipe;
    SignalResponse signals(pipe, nullptr);
    StreamKeys stream(file, signals);
    // The end is expected twice, to show that it is repeated after the last byte.
    for (Key expected : {Key::character('1'), Key::character(13), Key::character(10),
                         Key::of(KeyCode::endOfInput), Key::of(KeyCode::endOfInput)}) {
        EXPECT_TRUE(stream.keyWaiting());
        EXPECT_EQ(expected, stream.nextEvent());
    }
    ::close(file);
}

}  // namespace
}  // namespace tasvenko
