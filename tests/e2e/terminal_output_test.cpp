// What the program sends to its terminal: only the renderer's own
// sequences and glyphs, whatever the input holds; the locale's own character
// set; and nothing at all when there is no terminal.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "support/headless_run.hpp"
#include "support/output_language.hpp"
#include "support/pty/launcher.hpp"
#include "support/pty/temp_file.hpp"
#include "support/pty/unseen_run.hpp"

namespace tasvenko::testing {
namespace {

// A locale's character set decides the glyphs: Latin-1 shows its own
// characters, ASCII the stand-ins, and neither shows a typed one half as a
// digit that the number read does not hold.
TEST(TerminalOutput, ALocaleWithoutUtf8ShowsItsOwnCharactersAndHarmlessStandIns) {
    SKIP_UNLESS_SHOWN(Shown::environmentOfTheRun);
    struct Case {
        const char* locale;
        CharacterSet set;
        const char* entryShown;  // as UTF-8
    };
    const Case cases[] = {
        {"C", CharacterSet::ascii, "1??"},
        {"fr_FR.ISO-8859-1", CharacterSet::latin1, "1\u00bd\u00e9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        PtyOptions options;
        options.environment = {"TERM=xterm-256color", std::string("LANG=") + c.locale,
                               std::string("LC_ALL=") + c.locale};
        LaunchedRun run(options);
        run.vterm.setCharacterSet(c.set);
        // Latin-1 input in both: one, one half and e acute, typed into the menu's box.
        const KeyScript keys =
            KeyScript().enter().type("1").character("\xbd", 171).character("\xe9", 130);
        run.play(keys, 0, keys.keys().size());
        const TextScreen menu = runHeadless(keys, keys.keys().size()).shown;
        EXPECT_TRUE(run.waitUntil([&](const VtermScreen& screen) {
            return screen.differences(menu).empty();
        })) << run.vterm.differences(menu);
        bool entryFound = false;
        for (int row = 1; row <= screenRows; ++row) {
            entryFound =
                entryFound || run.vterm.rowText(row).find(c.entryShown) != std::string::npos;
        }
        EXPECT_TRUE(entryFound);
        run.type("\x1b");
        run.settleAfterResponse();
        run.type("10\r");
        EXPECT_EQ(run.exitStatus(), 0);
        const std::string& output = run.session.output;
        if (c.set == CharacterSet::ascii) {
            EXPECT_TRUE(std::none_of(output.begin(), output.end(),
                                     [](char b) { return static_cast<unsigned char>(b) >= 0x80; }));
        }
        EXPECT_EQ(foreignOutput(output, OutputRules{true, c.set}), "");
    }
}

TEST(TerminalOutput, ColoursAsTheTerminalAnnouncesThem) {
    SKIP_UNLESS_SHOWN(Shown::environmentOfTheRun);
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
        LaunchedRun run(options);
        const KeyScript keys = KeyScript().enter();
        run.play(keys, 0, keys.keys().size());
        const TextScreen menu = runHeadless(keys, keys.keys().size()).shown;
        EXPECT_TRUE(run.waitForFrame(menu)) << run.missing(menu);
        EXPECT_EQ(run.session.output.find("8;2;") != std::string::npos, c.truecolor);
        EXPECT_EQ(foreignOutput(run.session.output), "");
    }
}

TEST(TerminalOutput, RedirectedInputFullOfControlsNeverReachesTheTerminalRaw) {
    SKIP_UNLESS_SHOWN(Shown::programOutput);
    // Escape sequences of every kind (colour, window title, alternate screen,
    // character set, reset, a C1 CSI, a cursor report request), control bytes
    // other than Enter and Ctrl-C, and bytes above 127.
    std::string junk =
        "\x1b[31m\x1b]0;owned\x07\x1b[?1049h\x1b(0\x1b"
        "c\x9b"
        "2J\x1b[6n\x01\x02\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0e\x0f\x10\x11\x12\x13\x14"
        "\x15\x16\x17\x18\x19\x1a\x1c\x1d\x1e\x1f\x7f\x80\x85\x8d\x9f\xa0\xc3\xa9\xe2\x95\x90\xff";
    // The title screen, the menu (no number: the notice), the notice, the exit.
    const TempFile keys(junk + "\r" + junk + "\r" + junk + "\r10\r");
    PtyOptions options;
    options.standardInputFile = keys.path();
    LaunchedRun run(options, false);
    EXPECT_EQ(run.exitStatus(), 0);
    EXPECT_EQ(foreignOutput(run.session.output), "");
}

TEST(TerminalOutput, WithoutATerminalAStopWritesItsLineAndABreakItsWord) {
    // The redirected runs elsewhere cover the exit and the end of the input;
    // here an overflow and a break.
    UnseenRun overflow = launcher().runUnseen("\r1\r1E39\r", InputKind::file);
    EXPECT_EQ(overflow.exitStatus, 255);
    EXPECT_TRUE(std::regex_match(
        overflow.standardOutput,
        std::regex("\r\nOverflow in module TASVENKO at address [0-9A-F]{4}:[0-9A-F]{4}\r\n")))
        << overflow.standardOutput;

    UnseenRun broken = launcher().runUnseen("\r1\r12\x03", InputKind::file);
    EXPECT_EQ(broken.exitStatus, 0);
    EXPECT_EQ(broken.standardOutput, "*Break*");
}

}  // namespace
}  // namespace tasvenko::testing
