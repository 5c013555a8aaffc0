/*
 * Checks the POSIX platform in two ways: as plain functions that turn locale names and environment
 * variables into a character set, and as whole PosixPlatform runs in a forked child. The child
 * talks to a pseudo-terminal or a pipe and reports through its exit code, while the parent
 * collects what it writes. The parent then compares terminal settings, looks for the take-over and
 * restore sequences, or replays the bytes in a VtermScreen against a TextScreen drawn the same
 * way.
 */
#include "platform/posix/posix_platform.hpp"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/terminal/renderer.hpp"
#include "platform/terminal/sequences.hpp"
#include "support/pty/pty_pair.hpp"
#include "support/pty/vterm_screen.hpp"

namespace tasvenko {
namespace {

using testing::PtyPair;
using testing::VtermScreen;

TEST(PlatformCapabilities, TheCodesetNamesUtf8Latin1OrElseAscii) {
    constexpr CharacterSet utf8 = CharacterSet::utf8;
    constexpr CharacterSet latin1 = CharacterSet::latin1;
    constexpr CharacterSet ascii = CharacterSet::ascii;
    struct Row {
        const char* codeset;
        CharacterSet set;
    };
    // Letter case, hyphens and underscores make no difference in these spellings, but the whole
    // name has to match: ISO-8859-11 and ISO-8859-15 both begin with ISO-8859-1, so a prefix match
    // would take them for Latin-1.
    const Row rows[] = {
        {"UTF-8", utf8},
        {"utf-8", utf8},
        {"UTF8", utf8},
        {"utf8", utf8},
        {"ISO-8859-1", latin1},
        {"ISO8859-1", latin1},
        {"iso88591", latin1},
        {"ISO_8859-1", latin1},
        {"latin1", latin1},
        {"ANSI_X3.4-1968", ascii},
        {"", ascii},
        {"UTF-16", ascii},
        // Not Latin-1: one half and one quarter are other letters there.
        {"ISO-8859-15", ascii},
        {"ISO-8859-11", ascii},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.codeset);
        EXPECT_EQ(row.set, characterSetOfCodeset(row.codeset));
    }
}

TEST(PlatformCapabilities, TheCodesetIsReadFromTheLocaleName) {
    struct Row {
        const char* locale;
        const char* codeset;
    };
    // The codeset is what stands after the dot and before any @, with its spelling kept:
    // de_DE.utf8@euro gives utf8. C, POSIX and an empty name give the ASCII codeset's name, while
    // a name without a dot gives an empty string, which characterSetOfCodeset also takes as ASCII.
    const Row rows[] = {
        {"C.UTF-8", "UTF-8"},
        {"en_US.UTF-8", "UTF-8"},
        {"de_DE.utf8@euro", "utf8"},
        {"C", "ANSI_X3.4-1968"},
        {"POSIX", "ANSI_X3.4-1968"},
        {"", "ANSI_X3.4-1968"},
        {"fr_FR.ISO-8859-1", "ISO-8859-1"},
        {"en_US", ""},
        {"sr_RS@latin", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        EXPECT_EQ(row.codeset, codesetOfLocale(row.locale));
    }
}

TEST(PlatformEnvironment, TheFirstLocaleVariableSetDecides) {
    ::setenv("LC_ALL", "", 1);
    ::setenv("LC_CTYPE", "C", 1);
    ::setenv("LANG", "en_US.UTF-8", 1);
    // The empty LC_ALL counts as not set, so LC_CTYPE decides before LANG is looked at.
    EXPECT_EQ(characterSetOfCodeset(readEnvironment().codeset), CharacterSet::ascii);
    ::unsetenv("LC_CTYPE");
    EXPECT_EQ(characterSetOfCodeset(readEnvironment().codeset), CharacterSet::utf8);
    ::setenv("LC_ALL", "C", 1);
    // A non-empty LC_ALL outranks LANG, which still names UTF-8 here.
    EXPECT_EQ(characterSetOfCodeset(readEnvironment().codeset), CharacterSet::ascii);
    ::unsetenv("LC_ALL");
    ::unsetenv("LANG");
}

TEST(PlatformEnvironment, IsReadOnceAsPlainValuesAndLeavesTheProgramsLocaleAlone) {
    ::setenv("TERM", "screen-256color", 1);
    ::setenv("COLORTERM", "truecolor", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    // A null locale only asks for the current name. It is copied into a string because a later
    // setlocale call may overwrite the buffer it returns.
    const std::string localeBefore = std::setlocale(LC_CTYPE, nullptr);

    Environment environment = readEnvironment();
    EXPECT_EQ("screen-256color", environment.term);
    EXPECT_EQ("truecolor", environment.colorterm);
    EXPECT_EQ(characterSetOfCodeset(environment.codeset), CharacterSet::utf8)
        << environment.codeset;
    EXPECT_EQ(localeBefore, std::setlocale(LC_CTYPE, nullptr));

    ::unsetenv("COLORTERM");
    ::setenv("LC_ALL", "C", 1);
    // The struct holds what was read earlier, so the changed variables show only after a new call;
    // an unset COLORTERM then reads as an empty string.
    environment = readEnvironment();
    EXPECT_EQ("", environment.colorterm);
    EXPECT_EQ(characterSetOfCodeset(environment.codeset), CharacterSet::ascii)
        << environment.codeset;
    ::unsetenv("LC_ALL");
}

// Runs `body` in a child process that is the session leader of the pty's
// slave (its /dev/tty, unless `pty` is null), with standard input and output
// as `input` and `output`. What the child shows collects in `shown`.
template <typename Body>
int runInSession(const PtyPair* pty, int input, int output, std::string& shown, Body body) {
    pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        // Only a session leader without a controlling terminal can take one, so setsid has to come
        // first.
        if (pty) ::ioctl(pty->slave, TIOCSCTTY, 0);
        ::dup2(input, STDIN_FILENO);
        ::dup2(output, STDOUT_FILENO);
        // _exit skips the exit handlers and stdio buffers copied from the test process, which
        // would otherwise run or be written twice.
        _exit(body());
    }
    int status = 0;
    for (int tries = 0; tries < 1000; ++tries) {
        if (pty) shown += pty->shown(5);  // keeps the child's writes from blocking
        if (::waitpid(child, &status, WNOHANG) == child) {
            // Picks up what the child wrote between the last read and its exit.
            if (pty) shown += pty->shown(5);
            // A death by signal is kept apart from the body's own small codes: signal 11 gives
            // 111.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
        }
        if (!pty) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    // The child was still running after 1000 tries and had to be killed; no exit status can be -1,
    // as they run from 0 to 255.
    return -1;
}

// Run both by the child on the live console and by the parent on a bare TextScreen, so that the
// two results can be compared cell by cell.
void drawEnd(TextScreen& screen) {
    screen.setColors(15, 1);
    screen.clearScreen();
    screen.moveCursor(3, 5);
    screen.putText("left on the terminal");
    screen.endProgram();
}

TEST(PosixPlatform, AtTheTerminalKeysComeFromItAndTheEndRestoresIt) {
    PtyPair pty;
    termios quiet = pty.settings();
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);  // so the key typed ahead leaves no echo
    tcsetattr(pty.slave, TCSANOW, &quiet);
    // Taken after echo is switched off, so it holds the settings the child finds and has to put
    // back.
    const termios before = pty.settings();
    pty.type("k");
    std::string shown;
    int status = runInSession(&pty, pty.slave, pty.slave, shown, [] {
        PosixPlatform platform;
        Console& console = platform.console();
        // Each failed step returns its own code, since a failed expectation inside the child would
        // never reach the parent's test results.
        if (!console.streams.inputIsConsole || !console.streams.outputIsConsole) return 2;
        if (console.readKey() != Key::character('k')) return 3;
        drawEnd(console.screen);
        platform.finish();
        return 0;
    });
    EXPECT_EQ(0, status);
    const termios after = pty.settings();
    EXPECT_EQ(before.c_lflag, after.c_lflag);
    EXPECT_EQ(before.c_iflag, after.c_iflag);
    // The take-over sequence must be the very first output; an echoed k would have stood before
    // it.
    EXPECT_EQ(0u, shown.find(std::string(takeOverSequence)));
    EXPECT_NE(std::string::npos, shown.find(std::string(restoreSequence)));

    // The cells stay, the cursor is visible in the terminal's shape where the model left it.
    TextScreen expected;
    drawEnd(expected);
    VtermScreen seen;
    seen.feed(shown);
    EXPECT_EQ("", seen.differences(expected));
}

TEST(PosixPlatform, RedirectedInputGivesItsBytesWhileTheTerminalShowsTheScreen) {
    PtyPair pty;
    int ends[2];
    ASSERT_EQ(0, ::pipe(ends));
    // Both bytes are in the pipe and its write end is closed before the fork, so the child reads
    // them and then meets the end of input instead of waiting.
    ASSERT_EQ(2, ::write(ends[1], "\x7f\r", 2));
    ::close(ends[1]);
    std::string shown;
    int status = runInSession(&pty, ends[0], pty.slave, shown, [] {
        PosixPlatform platform;
        Console& console = platform.console();
        if (console.streams.inputIsConsole || !console.streams.outputIsConsole) return 2;
        // From a pipe, 127 and 13 are expected as plain characters with those codes.
        if (console.readKey() != Key::character(127)) return 3;
        if (console.readKey() != Key::character(13)) return 4;
        if (console.readKey() != Key::of(KeyCode::endOfInput)) return 5;
        platform.finish();
        return 0;
    });
    ::close(ends[0]);
    EXPECT_EQ(0, status);
    EXPECT_NE(std::string::npos, shown.find(std::string(takeOverSequence)));
}

TEST(PosixPlatform, WithoutATerminalTheScreenRunsUnseenAndFailureLinesGoToStandardOutput) {
    int input[2];
    ASSERT_EQ(0, ::pipe(input));
    ::close(input[1]);
    std::string shown;
    // With no pty, the new session has no controlling terminal, and the closed, empty pipe makes
    // the first key the end of input.
    int status = runInSession(nullptr, input[0], STDOUT_FILENO, shown, [] {
        PosixPlatform platform;
        Console& console = platform.console();
        if (console.streams.inputIsConsole || console.streams.outputIsConsole) return 2;
        if (!console.streams.writeStandardOutput) return 3;
        console.screen.putLine("unseen");
        if (console.readKey() != Key::of(KeyCode::endOfInput)) return 4;
        platform.finish();
        return 0;
    });
    ::close(input[0]);
    EXPECT_EQ(0, status);
}

}  // namespace
}  // namespace tasvenko
