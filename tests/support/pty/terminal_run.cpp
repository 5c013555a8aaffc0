/*
 * Drives a program in a pseudo-terminal and keeps a libvterm screen in step with its output. The
 * session collects bytes, and feed() passes on those the screen has not had yet, so every wait
 * here that reads the screen feeds first. Waiting for a condition alternates between collecting
 * output and looking at the screen.
 */
#include "support/pty/terminal_run.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>

namespace tasvenko::testing {
namespace {

// While waiting for a known screen: how often to look, and how long the output
// must stay silent once the screen is there (a later frame would show up as a
// difference at the next look anyway).
constexpr int checkQuietMs = 30;
constexpr int confirmQuietMs = 80;

}  // namespace

const std::string& builtProgram() {
    static const std::string program = TASVENKO_BINARY;
    return program;
}

PtyOptions terminalOfSize(int rows, int columns) {
    PtyOptions options;
    options.rows = rows;
    options.columns = columns;
    return options;
}

TerminalRun::TerminalRun(PtyOptions options, bool awaitRawMode, const std::string& program)
    : session(program, options), vterm(options.rows, options.columns) {
    if (awaitRawMode) {
        EXPECT_TRUE(waitForRawMode()) << "the program never took the terminal over";
    }
}

bool TerminalRun::waitForRawMode(int limitMs) {
    const auto start = std::chrono::steady_clock::now();
    // A cleared ICANON is taken as the sign of raw mode. The short wait in the loop sets its pace
    // and keeps the program's output drained.
    while ((session.terminalSettings().c_lflag & ICANON) != 0) {
        if (!session.alive() ||
            std::chrono::steady_clock::now() - start > std::chrono::milliseconds(limitMs))
            return false;
        session.waitQuiet(10, 10);
    }
    return true;
}

// Keys gather in one batch up to and including a key that needs the time-out, since a byte sent
// right behind it could be read as part of the same sequence. Keys left at the end are sent
// without waiting.
void TerminalRun::play(const KeyScript& script, std::size_t from, std::size_t to) {
    std::string pending;
    for (std::size_t i = from; i < to; ++i) {
        const ScriptKey& key = script.keys()[i];
        pending += key.bytes;
        if (!key.needsTimeOut) continue;
        type(pending);
        pending.clear();
        settleAfterResponse();
    }
    type(pending);
}

void TerminalRun::settle(int quiet) {
    session.waitQuiet(quiet, responseLimitMs);
    feed();
}

void TerminalRun::settleAfterResponse(int quiet) {
    session.waitResponse(quiet, responseLimitMs);
    feed();
}

bool TerminalRun::waitUntil(const std::function<bool(const VtermScreen&)>& holds, int limitMs) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        session.waitQuiet(checkQuietMs, checkQuietMs * 4);
        feed();
        if (holds(vterm)) {
            // A match counts at once only if silence follows; otherwise the new output is fed and
            // the screen must still match, or the loop goes on.
            if (session.waitQuiet(confirmQuietMs, confirmQuietMs * 4).empty()) return true;
            feed();
            if (holds(vterm)) return true;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(limitMs) ||
            !session.alive()) {
            // One last, longer wait lets a late frame in, so a match found after the limit or
            // after the program's end still counts.
            session.waitQuiet(quietMs, quietMs * 2);
            feed();
            return holds(vterm);
        }
    }
}

bool TerminalRun::waitForText(int row, int column, std::string_view utf8Text, int limitMs) {
    return waitUntil(
        [&](const VtermScreen& screen) { return textAt(screen, row, column, utf8Text); }, limitMs);
}

bool TerminalRun::waitForModel(const TextScreen& screen, int limitMs) {
    return waitUntil([&](const VtermScreen& shown) { return shown.differences(screen).empty(); },
                     limitMs);
}

int TerminalRun::exitStatus(int limitMs) {
    auto status = session.waitExit(limitMs);
    feed();
    if (!status || !WIFEXITED(*status)) return -1;
    return WEXITSTATUS(*status);
}

void TerminalRun::feed() {
    vterm.feed(std::string_view(session.output).substr(fed_));
    // Marks everything as fed, since feeding the same bytes twice would repeat their effect on the
    // screen.
    fed_ = session.output.size();
}

bool TerminalRun::textAt(const VtermScreen& screen, int row, int column,
                         std::string_view utf8Text) {
    const std::string text = screen.rowText(row);
    std::size_t at = 0;
    // The row text is UTF-8, so columns are not byte offsets: behind two three-byte characters,
    // column 3 starts at byte 6.
    for (int c = 1; c < column; ++c) at += VtermScreen::utf8(screen.cell(row, c).character).size();
    return text.compare(at, utf8Text.size(), utf8Text) == 0;
}

}  // namespace tasvenko::testing
