#pragma once
// The real program in a pseudo-terminal with libvterm watching: keys typed as
// bytes, the screen read back as a person would see it, in the same text
// picture and colour-run forms as a TextScreen (scripted_console.hpp).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>

#include "console/text/cp437.hpp"
#include "support/key_script.hpp"
#include "support/pty_session.hpp"
#include "support/scripted_console.hpp"
#include "support/vterm_screen.hpp"

namespace tasvenko::testing {

// Generous, for the sanitized build on a loaded machine; a test waits this
// long only when it is about to fail.
inline constexpr int responseLimitMs = 15000;
// Output that has been silent this long is taken as a finished frame.
inline constexpr int quietMs = 150;
// While waiting for a known screen: how often to look, and how long the output
// must stay silent once the screen is there (a later frame would show up as a
// difference at the next look anyway).
inline constexpr int checkQuietMs = 30;
inline constexpr int confirmQuietMs = 80;

inline PtyOptions terminalOfSize(int rows, int columns) {
    PtyOptions options;
    options.rows = rows;
    options.columns = columns;
    return options;
}

class TerminalRun {
  public:
    // Keys typed before the program has put the terminal in raw mode would go
    // through the cooked line discipline (echoed, CR turned into LF), so the
    // run starts only once raw mode is on.
    explicit TerminalRun(PtyOptions options = {}, bool awaitRawMode = true)
        : session(TASVENKO_BINARY, options), vterm(options.rows, options.columns) {
        if (awaitRawMode) {
            EXPECT_TRUE(waitForRawMode()) << "the program never took the terminal over";
        }
    }

    bool waitForRawMode(int limitMs = responseLimitMs) {
        auto start = std::chrono::steady_clock::now();
        while ((session.terminalSettings().c_lflag & ICANON) != 0) {
            if (!session.alive() ||
                std::chrono::steady_clock::now() - start > std::chrono::milliseconds(limitMs))
                return false;
            session.waitQuiet(10, 10);
        }
        return true;
    }

    void type(std::string_view bytes) { session.type(bytes); }

    // Types keys in the script's order; a key that needs the escape time-out
    // is followed by a wait for the program's answer to it.
    void play(const KeyScript& script, std::size_t from, std::size_t to) {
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

    // Feeds the output so far into libvterm once it has been quiet.
    void settle(int quiet = quietMs) {
        session.waitQuiet(quiet, responseLimitMs);
        feed();
    }
    void settleAfterResponse(int quiet = quietMs) {
        session.waitResponse(quiet, responseLimitMs);
        feed();
    }

    // Feeds the output as it arrives until `holds` is true of the screen and
    // the output has been quiet, or the limit passes. The screen is then as
    // the last output left it.
    bool waitUntil(const std::function<bool(const VtermScreen&)>& holds,
                   int limitMs = responseLimitMs) {
        auto start = std::chrono::steady_clock::now();
        for (;;) {
            session.waitQuiet(checkQuietMs, checkQuietMs * 4);
            feed();
            if (holds(vterm)) {
                if (session.waitQuiet(confirmQuietMs, confirmQuietMs * 4).empty()) return true;
                feed();
                if (holds(vterm)) return true;
            }
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(limitMs) ||
                !session.alive()) {
                session.waitQuiet(quietMs, quietMs * 2);
                feed();
                return holds(vterm);
            }
        }
    }
    bool waitForText(int row, int column, std::string_view utf8Text,
                     int limitMs = responseLimitMs) {
        return waitUntil(
            [&](const VtermScreen& screen) { return textAt(screen, row, column, utf8Text); },
            limitMs);
    }
    // The terminal shows `screen` exactly (cells, colours and cursor).
    bool waitForModel(const TextScreen& screen, int limitMs = responseLimitMs) {
        return waitUntil(
            [&](const VtermScreen& shown) { return shown.differences(screen).empty(); }, limitMs);
    }

    // The exit status, or -1 when the program ended by a signal or did not end.
    int exitStatus(int limitMs = responseLimitMs) {
        auto status = session.waitExit(limitMs);
        feed();
        if (!status || !WIFEXITED(*status)) return -1;
        return WEXITSTATUS(*status);
    }

    void feed() {
        vterm.feed(std::string_view(session.output).substr(fed_));
        fed_ = session.output.size();
    }

    static bool textAt(const VtermScreen& screen, int row, int column, std::string_view utf8Text) {
        std::string text = screen.rowText(row);
        std::size_t at = 0;
        for (int c = 1; c < column; ++c)
            at += VtermScreen::utf8(screen.cell(row, c).character).size();
        return text.compare(at, utf8Text.size(), utf8Text) == 0;
    }

    PtySession session;
    VtermScreen vterm;

  private:
    std::size_t fed_ = 0;
};

// The code page 437 code of a character libvterm shows, for the picture.
inline std::uint8_t codeOfShown(char32_t character) {
    if (character == U' ') return ' ';
    return unicodeToCp437(character).value_or('?');
}

// The vterm screen's top left 80x25 in the form of textPicture.
inline std::string vtermPicture(const VtermScreen& screen) {
    std::string picture;
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column)
            picture += pictureChar(codeOfShown(screen.cell(row, column).character));
        picture += "|\n";
    }
    return picture;
}

// The attribute a vterm cell shows, or -1 for a colour outside the PC palette.
inline int shownAttribute(const VtermCell& cell) {
    if (cell.foreground < 0 || cell.background < 0 || cell.background > 7) return -1;
    return 16 * cell.background + cell.foreground + (cell.blink ? 128 : 0);
}

// A row's colours as runs, in the form of colourRuns; "??" for colours that are
// not from the palette (the terminal's default colours).
inline std::string vtermColourRuns(const VtermScreen& screen, int row) {
    std::ostringstream runs;
    int column = 1;
    static const char* hex = "0123456789ABCDEF";
    while (column <= screenColumns) {
        int attr = shownAttribute(screen.cell(row, column));
        int start = column;
        while (column <= screenColumns && shownAttribute(screen.cell(row, column)) == attr)
            ++column;
        if (start > 1) runs << ' ';
        if (attr < 0) {
            runs << "??";
        } else {
            runs << hex[attr >> 4] << hex[attr & 15];
        }
        runs << '*' << (column - start);
    }
    return runs.str();
}

inline std::string vtermColourPicture(const VtermScreen& screen) {
    std::string runs;
    for (int row = 1; row <= screenRows; ++row) runs += vtermColourRuns(screen, row) + "\n";
    return runs;
}

}  // namespace tasvenko::testing
