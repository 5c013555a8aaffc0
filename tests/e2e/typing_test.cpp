// Keys as a terminal delivers them to the program: typed ahead while
// screens are drawn, pasted in bulk, a lone Esc, Alt with a letter, and an
// escape sequence that arrives in two pieces.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "core/text/cp437.hpp"
#include "support/headless_run.hpp"
#include "support/hex_bytes.hpp"
#include "support/pty/launcher.hpp"
#include "support/pty/process_activity.hpp"

namespace tasvenko::testing {
namespace {

// The first box of screen 1 (row 8 from column 39), waiting with `typed` in it.
TextScreen firstBoxWith(LaunchedRun& run, const std::string& typed) {
    const KeyScript keys = KeyScript().enter().line("1").type(typed);
    run.play(keys, 0, keys.keys().size());
    TextScreen waiting = runHeadless(keys, keys.keys().size()).shown;
    EXPECT_TRUE(run.waitForFrame(waiting)) << run.missing(waiting);
    return waiting;
}

std::size_t bells(const std::string& output, std::size_t from) {
    return static_cast<std::size_t>(
        std::count(output.begin() + static_cast<long>(from), output.end(), '\a'));
}

TEST(Typing, AWholeSessionTypedAtOnceIsReadInOrder) {
    // Two results, a refusal with its retry, the M escape and the notice, in
    // one write while the title screen is still being drawn.
    const KeyScript keys = KeyScript()
                               .enter()
                               .line("1")
                               .line("2")
                               .line("3")
                               .enter()
                               .line("4")
                               .line("-1")
                               .enter()
                               .line("1")
                               .line("4")
                               .enter()
                               .line("7")
                               .line("m")
                               .line("x")
                               .enter()
                               .line("9")
                               .line("12")
                               .line("2");
    std::string bytes;
    for (const ScriptKey& key : keys.keys()) bytes += key.bytes;
    LaunchedRun run;
    run.type(bytes);
    const TextScreen last = runHeadless(keys, keys.keys().size()).shown;
    EXPECT_TRUE(run.waitForFrame(last)) << run.missing(last) << textPicture(run.vterm);
}

TEST(Typing, APasteGoesInGroupByGroupUpToTheLimitAndEachRefusedGroupBeeps) {
    LaunchedRun run;
    firstBoxWith(run, "");
    const std::size_t from = run.session.output.size();
    run.type(std::string(10000, '7'));
    auto sevensShown = [](const VtermScreen& screen) {
        std::size_t count = 0;
        for (int row = 1; row <= screenRows; ++row) {
            const std::string text = screen.rowText(row);
            count += static_cast<std::size_t>(std::count(text.begin(), text.end(), '7'));
        }
        return count;
    };
    // A slower console (Wine's) takes a while to hand the whole paste over.
    run.waitUntil([&](const VtermScreen& screen) { return sevensShown(screen) >= 240; });
    run.settle(300);
    const std::size_t length = sevensShown(run.vterm);
    // Groups of at most 16 characters: the line stops between 240 and 255
    // characters, and every later group is refused with one bell.
    EXPECT_GE(length, 240u);
    EXPECT_LE(length, 255u);
    const std::size_t refused = 10000 - length;
    const std::size_t bellCount = bells(run.session.output, from);
    RecordProperty("line_length", static_cast<int>(length));
    RecordProperty("bells", static_cast<int>(bellCount));

    SKIP_UNLESS_SHOWN(Shown::bell);
    EXPECT_GE(bellCount, (refused + 15) / 16);
    EXPECT_LE(bellCount, refused);
    SKIP_UNLESS_SHOWN(Shown::terminalKeyBytes);
    // The next key is answered at once: Backspace takes one character off.
    run.type("\x7f");
    EXPECT_TRUE(run.waitUntil(
        [&](const VtermScreen& screen) {
            std::size_t shown = 0;
            for (int row = 1; row <= screenRows; ++row) {
                std::string text = screen.rowText(row);
                shown += static_cast<std::size_t>(std::count(text.begin(), text.end(), '7'));
            }
            return shown == length - 1;
        },
        2000));
}

TEST(Typing, ALoneEscErasesTheLineWithinTheEscapeTimeOut) {
    LaunchedRun run;
    firstBoxWith(run, "999");
    const std::size_t from = run.session.output.size();
    const auto start = std::chrono::steady_clock::now();
    run.type("\x1b");
    ASSERT_TRUE(run.session.waitForMore(from, responseLimitMs));
    const auto answered = std::chrono::steady_clock::now() - start;
    // About 50 ms; measured loosely, as the sanitized build on a busy machine may be slow.
    EXPECT_LT(answered, std::chrono::milliseconds(1000));
    RecordProperty(
        "answered_ms",
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(answered).count()));
    const KeyScript keys = KeyScript().enter().line("1").type("999").escape();
    const TextScreen erased = runHeadless(keys, keys.keys().size()).shown;
    EXPECT_TRUE(run.waitForFrame(erased)) << run.missing(erased);
}

TEST(Typing, AltWithALetterBeepsAndLeavesTheLine) {
    SKIP_UNLESS_SHOWN(Shown::bell);
    LaunchedRun run;
    const TextScreen waiting = firstBoxWith(run, "12");
    const std::size_t from = run.session.output.size();
    run.type("\x1bx");
    EXPECT_TRUE(run.session.waitFor("\a", responseLimitMs, from));
    run.settle();
    EXPECT_EQ(run.missing(waiting), "");
}

TEST(Typing, AnEscapeSequenceSplitAcrossTwoWritesIsOneKey) {
    SKIP_UNLESS_SHOWN(Shown::terminalKeyBytes);
    LaunchedRun run;
    firstBoxWith(run, "12");
    // Each piece is typed once the program has read the one before and waits
    // again, so the sequence reaches it in three reads.
    for (std::string_view piece : {"\x1b", "[", "D"}) {
        const std::optional<ProcessActivity> before = activityOf(run.session.pid());
        ASSERT_TRUE(before) << "the system does not count the program's reads";
        run.type(piece);
        ASSERT_TRUE(waitUntilRead(run.session.pid(), *before, 1, responseLimitMs))
            << "the program did not read " << hexBytes(piece);
    }
    run.type("3");
    const KeyScript keys = KeyScript().enter().line("1").type("12").left().type("3");
    const TextScreen edited = runHeadless(keys, keys.keys().size()).shown;
    EXPECT_TRUE(run.waitForFrame(edited)) << run.missing(edited);
    EXPECT_TRUE(TerminalRun::textAt(run.vterm, 8, 39, "13 "));
}

TEST(Typing, BackspaceIsTheTerminalsEraseCharacterOrCtrlH) {
    SKIP_UNLESS_SHOWN(Shown::terminalKeyBytes);
    // With ^H as the erase character, 127 is a typed character (the house
    // symbol) and both 8 and Ctrl-Backspace's 127 keep their own meanings.
    PtyOptions options;
    options.eraseCharacter = 8;
    LaunchedRun run(options);
    firstBoxWith(run, "12");
    run.type("\x7f\x08");
    const KeyScript keys =
        KeyScript().enter().line("1").type("12").character("\x7f", 127).backspace();
    const TextScreen typed = runHeadless(keys, keys.keys().size()).shown;
    EXPECT_TRUE(run.waitForFrame(typed)) << run.missing(typed);
    EXPECT_TRUE(TerminalRun::textAt(run.vterm, 8, 39, "12 "));
}

TEST(Typing, EveryCharacterAbove127TypedAsUtf8ShowsAsItsGlyph) {
    // Code page 437 codes 128 to 255 sent as UTF-8 at the wrong-selection
    // notice's prompt: each must occupy exactly one cell of the terminal.
    KeyScript keys = KeyScript().enter().line("0");
    for (int code = 128; code <= 255; ++code) {
        keys.character(VtermScreen::utf8(cp437ToUnicode(static_cast<std::uint8_t>(code))),
                       static_cast<std::uint8_t>(code));
    }
    LaunchedRun run;
    run.play(keys, 0, keys.keys().size());
    const TextScreen typed = runHeadless(keys, keys.keys().size()).shown;
    EXPECT_TRUE(run.waitForFrame(typed)) << run.missing(typed);
}

TEST(Typing, ControlKeysArriveAsKeysNotAsTerminalActions) {
    // Ctrl-Z, Ctrl-S, Ctrl-Q, Ctrl-V, Ctrl-O and Ctrl-\\ would suspend, stop or
    // resume output, quote the next byte, discard output or quit if the
    // terminal acted on them; here they are typed (Ctrl-\\ moves right).
    SKIP_UNLESS_SHOWN(Shown::controlBytesAsKeys);
    LaunchedRun run;
    firstBoxWith(run, "");
    run.type("\x1a\x13\x11\x16\x0f\x1c");
    const KeyScript keys =
        KeyScript().enter().line("1").ctrl('z').ctrl('s').ctrl('q').ctrl('v').ctrl('o').right();
    const TextScreen typed = runHeadless(keys, keys.keys().size()).shown;
    EXPECT_TRUE(run.waitForFrame(typed)) << run.missing(typed);
    EXPECT_TRUE(run.session.alive());
}

}  // namespace
}  // namespace tasvenko::testing
