// What the real program sends to its terminal: only the renderer's own
// sequences and glyphs, whatever the input holds; ASCII alone under a locale
// that is not UTF-8; and nothing at all when there is no terminal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>

#include "support/headless_run.hpp"
#include "support/output_check.hpp"
#include "support/terminal_run.hpp"

namespace tasvenko::testing {
namespace {

std::string keyFile(const std::string& bytes) {
    char path[] = "/tmp/tasvenko-e2e-keys-XXXXXX";
    int fd = mkstemp(path);
    close(fd);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(TerminalOutput, AsciiLocaleGivesTheStandInsAndNoByteAbove127) {
    PtyOptions options;
    options.environment = {"TERM=xterm-256color", "LANG=C", "LC_ALL=C"};
    TerminalRun run(options);
    // Latin-1 input there: e acute and one half, typed into the menu's box.
    const KeyScript keys = KeyScript().enter().character("\xe9", 130).character("\xbd", 171);
    run.play(keys, 0, keys.keys().size());
    const TextScreen menu = runHeadless(keys, keys.keys().size()).shown;
    EXPECT_TRUE(run.waitUntil([&](const VtermScreen& screen) {
        return screen.differences(menu, false).empty();
    })) << run.vterm.differences(menu, false);
    run.type("\x1b");
    run.settleAfterResponse();
    run.type("10\r");
    EXPECT_EQ(run.exitStatus(), 0);
    const std::string& output = run.session.output;
    EXPECT_TRUE(std::none_of(output.begin(), output.end(),
                             [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
    EXPECT_EQ(foreignOutput(output), "");
}

TEST(TerminalOutput, ColoursAsTheTerminalAnnouncesThem) {
    struct Case {
        const char* term;
        const char* colorterm;
        bool truecolor;  // 24-bit VGA values expected
    };
    for (Case c :
         {Case{"xterm-256color", "truecolor", true}, Case{"screen-256color", "truecolor", false},
          Case{"xterm-256color", "", false}, Case{"", "", false}}) {
        SCOPED_TRACE(std::string(c.term) + " COLORTERM=" + c.colorterm);
        PtyOptions options;
        options.environment = {std::string("TERM=") + c.term,
                               std::string("COLORTERM=") + c.colorterm, "LANG=C.UTF-8",
                               "LC_ALL=C.UTF-8"};
        TerminalRun run(options);
        const KeyScript keys = KeyScript().enter();
        run.play(keys, 0, keys.keys().size());
        const TextScreen menu = runHeadless(keys, keys.keys().size()).shown;
        EXPECT_TRUE(run.waitForModel(menu)) << run.vterm.differences(menu);
        EXPECT_EQ(run.session.output.find("8;2;") != std::string::npos, c.truecolor);
        EXPECT_EQ(foreignOutput(run.session.output), "");
    }
}

TEST(TerminalOutput, RedirectedInputFullOfControlsNeverReachesTheTerminalRaw) {
    // Escape sequences of every kind (colour, window title, alternate screen,
    // character set, reset, a C1 CSI, a cursor report request), control bytes
    // other than Enter and Ctrl-C, and bytes above 127.
    std::string junk =
        "\x1b[31m\x1b]0;owned\x07\x1b[?1049h\x1b(0\x1b"
        "c\x9b"
        "2J\x1b[6n\x01\x02\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0e\x0f\x10\x11\x12\x13\x14"
        "\x15\x16\x17\x18\x19\x1a\x1c\x1d\x1e\x1f\x7f\x80\x85\x8d\x9f\xa0\xc3\xa9\xe2\x95\x90\xff";
    // The title screen, the menu (no number: the notice), the notice, the exit.
    const std::string path = keyFile(junk + "\r" + junk + "\r" + junk + "\r10\r");
    PtyOptions options;
    options.standardInputFile = path;
    TerminalRun run(options, false);
    const int status = run.exitStatus();
    std::remove(path.c_str());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(foreignOutput(run.session.output), "");
}

// A plain fork without a terminal: a new session, standard input from a file,
// standard output into a pipe.
struct UnseenRun {
    int status = -1;
    std::string standardOutput;
};

UnseenRun runWithoutTerminal(const std::string& keys) {
    UnseenRun run;
    const std::string path = keyFile(keys);
    int output[2];
    if (pipe(output) != 0) return run;
    pid_t child = fork();
    if (child == 0) {
        setsid();
        int input = open(path.c_str(), O_RDONLY);
        int null = open("/dev/null", O_WRONLY);
        dup2(input, 0);
        dup2(output[1], 1);
        dup2(null, 2);
        close(output[0]);
        execl(TASVENKO_BINARY, TASVENKO_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(responseLimitMs);
    char buffer[4096];
    for (;;) {
        pollfd ready{output[0], POLLIN, 0};
        if (poll(&ready, 1, 100) > 0) {
            ssize_t n = read(output[0], buffer, sizeof buffer);
            if (n <= 0) break;
            run.standardOutput.append(buffer, static_cast<std::size_t>(n));
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            break;
        }
    }
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::remove(path.c_str());
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

TEST(TerminalOutput, WithoutATerminalAStopWritesItsLineAndABreakItsWord) {
    // The redirected runs elsewhere cover the exit and the end of the input;
    // here an overflow and a break.
    UnseenRun overflow = runWithoutTerminal("\r1\r1E39\r");
    EXPECT_EQ(overflow.status, 255);
    EXPECT_TRUE(std::regex_match(
        overflow.standardOutput,
        std::regex("\r\nOverflow in module TASVENKO at address [0-9A-F]{4}:[0-9A-F]{4}\r\n")))
        << overflow.standardOutput;

    UnseenRun broken = runWithoutTerminal("\r1\r12\x03");
    EXPECT_EQ(broken.status, 0);
    EXPECT_EQ(broken.standardOutput, "*Break*");
}

}  // namespace
}  // namespace tasvenko::testing
