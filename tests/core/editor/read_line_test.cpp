/*
 * Drives readLine with scripted keys and checks the text it returns, the rows and colours on the
 * screen, the cursor, the beeps and the order of frames. A test sets up the screen, queues its
 * whole script and only then calls readLine. Pauses in the script matter: keys that wait together
 * enter the line as a group, and a frame is sent before a wait with nothing typed ahead. The last
 * frame therefore shows the line before Enter, while the console's own screen shows it after
 * Enter's line break. The step from finished line to entry text is also tested without a console.
 */
#include "core/editor/read_line.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/editor/entry_text.hpp"
#include "support/hex_bytes.hpp"
#include "support/run_until_stop.hpp"
#include "support/scripted_console.hpp"

namespace tasvenko {
namespace {

using testing::hexBytes;
using testing::runUntilStop;
using testing::ScriptedConsole;
using testing::ScriptedKeys;

// One step of a key script: typed bytes, a key without a character, or a pause
// in which no key is waiting (so the keys before it are put in as a group).
struct Step {
    // The constructors are implicit so that one braced list can mix text and key codes. Text given
    // as a plain literal ends at its first 0 byte, so code 0 has to be pressed as a Key.
    Step(const char* bytes) : typed(bytes) {}
    Step(std::string bytes) : typed(std::move(bytes)) {}
    Step(KeyCode key) : code(key) {}
    static Step pause() {
        Step step("");
        step.isPause = true;
        return step;
    }
    std::string typed;
    // KeyCode::character marks a step that types its text; any other code makes it a key press.
    KeyCode code = KeyCode::character;
    bool isPause = false;
};
// Has to stay above limitCases, which copies it while the tables are initialised in the order of
// their definition.
const Step pause = Step::pause();

void script(ScriptedKeys& keys, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        // Asked first, as a pause also carries KeyCode::character and would otherwise just type an
        // empty text.
        if (step.isPause) {
            keys.stopTyping();
        } else if (step.code != KeyCode::character) {
            keys.press(step.code);
        } else {
            keys.type(step.typed);
        }
    }
}

// resize also cuts: a text longer than a row loses what lies past column 80.
std::string padded(std::string text) {
    text.resize(screenColumns, ' ');
    return text;
}

// A console cleared in 7 on 0 with the cursor at row 10, column 1.
struct EntryFixture : ::testing::Test {
    EntryFixture() {
        screen().clearScreen();
        screen().moveCursor(10, 1);
    }
    TextScreen& screen() { return sc.console.screen; }
    // Runs the steps, then a pause and Enter, so that the last frame shows the
    // line as it stood while waiting for Enter.
    Text enter(const std::vector<Step>& steps, std::string_view prompt = "") {
        script(sc.keys, steps);
        sc.keys.stopTyping();
        sc.keys.type("\r");
        return readLine(sc.console, prompt);
    }
    // Differs from screen() once readLine has returned: Enter's line break, and a scroll it may
    // cause, appear only in screen().
    const TextScreen& waiting() const { return sc.display.last; }
    ScriptedConsole sc;
};

// ---------------------------------------------------------------------------
// Editing keys: what the line shows and where the cursor waits before Enter.

struct EditCase {
    const char* name;
    std::vector<Step> keys;
    const char* shown;  // row 10 from column 1, the rest blank
    int cursorColumn;   // row 10, while waiting for Enter
    // What readLine returns, without the outer blanks: "Tab inserts" shows eight blanks before
    // "ab" but gives "ab".
    const char* entry;
};

// Columns count from 1, the positions in the names from 0. Tab goes to the next multiple of 8:
// from position 8 it reaches 16, so the x lands in column 17 and the cursor waits in column 18.
// Where a key only adds a blank at the end, as Right does after "12", neither the row nor the
// entry shows it, and the cursor in column 4 instead of 3 is the only evidence.
const EditCase editCases[] = {
    {"typed", {"12"}, "12", 3, "12"},
    {"insert then Left ends insert",
     {"abc", KeyCode::home, KeyCode::insert, "XY", KeyCode::left, "Z"},
     "XZabc",
     3,
     "XZabc"},
    {"overwrite is the start mode", {"abc", KeyCode::home, "X"}, "Xbc", 2, "Xbc"},
    {"Ins twice is overwrite again",
     {"abc", KeyCode::home, KeyCode::insert, KeyCode::insert, "X"},
     "Xbc",
     2,
     "Xbc"},
    {"Ctrl-R toggles", {"abc", KeyCode::home, "\x12X"}, "Xabc", 2, "Xabc"},
    {"Ctrl-J ends insert", {"ab", KeyCode::home, KeyCode::insert, "\nX"}, "Xb", 2, "Xb"},
    {"Backspace", {"abc", KeyCode::left, "\b"}, "ac", 2, "ac"},
    {"Backspace at the end", {"abc\b"}, "ab", 3, "ab"},
    {"Backspace at 0 deletes the first", {"abc", KeyCode::home, "\b"}, "bc", 1, "bc"},
    {"Backspace on an empty line", {"\b"}, "", 1, ""},
    {"Del", {"abc", KeyCode::home, KeyCode::del}, "bc", 1, "bc"},
    {"Del at the end", {"abc", KeyCode::del}, "abc", 4, "abc"},
    {"Tab from 2", {"ab\t"}, "ab", 9, "ab"},
    {"Tab from 8", {"12345678\tx"}, "12345678        x", 18, "12345678        x"},
    {"Tab overwrites", {"abcdefghij", KeyCode::home, "\t"}, "        ij", 9, "ij"},
    {"Tab inserts", {"ab", KeyCode::home, KeyCode::insert, "\t"}, "        ab", 9, "ab"},
    {"Esc", {"abc\x1b"}, "", 1, ""},
    {"Esc then typing", {"abc\x1bx"}, "x", 2, "x"},
    {"Ctrl-U", {"abc\x15"}, "", 1, ""},
    {"Ctrl-E", {"abcdef", KeyCode::left, KeyCode::left, KeyCode::left, "\x05"}, "abc", 4, "abc"},
    {"Ctrl-End", {"abcdef", KeyCode::left, KeyCode::left, KeyCode::ctrlEnd}, "abcd", 5, "abcd"},
    {"Esc ends insert", {"ab", "\x12", "\x1b", "cd", KeyCode::home, "X"}, "Xd", 2, "Xd"},
    {"Home", {"abc\x0bX"}, "Xbc", 2, "Xbc"},
    {"End", {"abc", KeyCode::home, KeyCode::end, "X"}, "abcX", 5, "abcX"},
    {"Ctrl-N", {"abc", KeyCode::home, "\x0eX"}, "abcX", 5, "abcX"},
    {"Left at 0 stays", {"ab", KeyCode::home, KeyCode::left, "X"}, "Xb", 2, "Xb"},
    {"Ctrl-]", {"abc\x1dX"}, "abX", 4, "abX"},
    {"Right in the line", {"abc", KeyCode::home, KeyCode::right, "X"}, "aXc", 3, "aXc"},
    {"Right at the end types a blank", {"12", KeyCode::right}, "12", 4, "12"},
    {"Right at the end, then typing", {"12", KeyCode::right, "3"}, "12 3", 5, "12 3"},
    {"Ctrl-\\", {"ab", "\x1c", "c"}, "ab c", 5, "ab c"},
    {"control characters are typed",
     {"\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a"},
     "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a",
     12,
     "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a"},
    {"127 and high codes are typed", {"\x7f\xe2\xff"}, "\x7f\xe2\xff", 4, "\x7f\xe2\xff"},
    {"F1 to F12 do nothing", {"a", KeyCode::f1, KeyCode::f12, "b"}, "ab", 3, "ab"},
    {"Ctrl-T keeps line and position", {"ab", KeyCode::left, "\x14", "X"}, "aX", 3, "aX"},
    {"insert keeps going after Ctrl-T",
     {"ab", KeyCode::home, KeyCode::insert, "\x14", "X"},
     "Xab",
     2,
     "Xab"},
};

TEST(LineEntryKeys, EditingKeys) {
    for (const EditCase& k : editCases) {
        SCOPED_TRACE(k.name);
        // A console for each case, so that insert mode, key labels and counted beeps cannot pass
        // from one row of the table to the next.
        ScriptedConsole fresh;
        fresh.console.screen.clearScreen();
        fresh.console.screen.moveCursor(10, 1);
        script(fresh.keys, k.keys);
        fresh.keys.stopTyping();
        fresh.keys.type("\r");
        const Text entry = readLine(fresh.console, "");
        // Compared as hex so that a mismatch in control or high codes can be read in the report.
        EXPECT_EQ(hexBytes(entry), hexBytes(k.entry));
        EXPECT_EQ(hexBytes(fresh.display.last.rowText(10)), hexBytes(padded(k.shown)));
        EXPECT_EQ(fresh.display.last.cursorRow(), 10);
        EXPECT_EQ(fresh.display.last.cursorColumn(), k.cursorColumn);
        EXPECT_EQ(fresh.display.bells, 0);
        EXPECT_EQ(fresh.console.screen.cursorRow(), 11);
        EXPECT_EQ(fresh.console.screen.cursorColumn(), 1);
    }
}

// Word moves: from a position (reached with Left from the end) one Ctrl-Left
// or Ctrl-Right; the cursor shows the new position.
struct WordCase {
    // Both positions count from 0, so position 4 of "abc def" is the d.
    const char* line;
    int from;
    KeyCode move;
    int to;
};

// In these rows letters and digits make up words, while blanks, punctuation, the underscore and
// code 0x84 separate them. Ctrl-Left from inside a word goes to its start (5 to 4 in "abc def"),
// from a start to the word before (4 to 0). Without a further word the move ends at the start or
// the end of the line. The literal with \x84 is split because the b after it would be read as
// another hex digit.
const WordCase wordCases[] = {
    {"abc def", 7, KeyCode::ctrlLeft, 4},
    {"abc def", 4, KeyCode::ctrlLeft, 0},
    {"abc def", 5, KeyCode::ctrlLeft, 4},
    {"abc def", 3, KeyCode::ctrlLeft, 0},
    {"ab; cd", 4, KeyCode::ctrlLeft, 0},
    {"  x", 2, KeyCode::ctrlLeft, 0},
    {"a+b", 2, KeyCode::ctrlLeft, 0},
    {"a\x84"
     "b",
     3, KeyCode::ctrlLeft, 2},
    {"x_y", 3, KeyCode::ctrlLeft, 2},
    {"Zz9 ", 4, KeyCode::ctrlLeft, 0},
    {"abc def", 0, KeyCode::ctrlRight, 4},
    {"abc def", 4, KeyCode::ctrlRight, 7},
    {"abc def", 3, KeyCode::ctrlRight, 4},
    {"abc def", 1, KeyCode::ctrlRight, 4},
    {"ab; cd", 0, KeyCode::ctrlRight, 4},
    {"  x", 0, KeyCode::ctrlRight, 2},
    {"a\x84"
     "b",
     0, KeyCode::ctrlRight, 2},
    {"abc", 0, KeyCode::ctrlRight, 3},
    {"a-/b", 1, KeyCode::ctrlRight, 3},
    {"abc", 3, KeyCode::ctrlRight, 3},
};

TEST(LineEntryWords, WordMovesStopAtStartsOfWords) {
    for (const WordCase& k : wordCases) {
        SCOPED_TRACE(hexBytes(k.line) + "from " + std::to_string(k.from));
        for (bool withControlCode : {false, true}) {
            ScriptedConsole sc;
            sc.console.screen.clearScreen();
            sc.console.screen.moveCursor(10, 1);
            sc.keys.type(k.line);
            // After typing, the cursor is at the end, so Left is needed once for each character
            // from "from" onwards: twice for position 5 of seven characters, not at all for
            // position 7.
            for (std::size_t i = k.from; i < std::string(k.line).size(); ++i) {
                sc.keys.press(KeyCode::left);
            }
            if (withControlCode) {
                // Codes 2 and 6 have to move exactly as the two keys do, so each case runs once in
                // each form.
                sc.keys.type(k.move == KeyCode::ctrlLeft ? "\x02" : "\x06");
            } else {
                sc.keys.press(k.move);
            }
            sc.keys.stopTyping();
            sc.keys.type("\r");
            readLine(sc.console, "");
            EXPECT_EQ(sc.display.last.cursorColumn(), 1 + k.to);
            EXPECT_EQ(sc.display.last.rowText(10), padded(k.line));
        }
    }
}

TEST_F(EntryFixture, WordMoveEndsInsertMode) {
    // Ctrl-Left rests on the c, and X replaces it. Had insert mode survived the move, the entry
    // would be "ab Xcd".
    EXPECT_EQ(enter({"ab cd", KeyCode::insert, KeyCode::ctrlLeft, "X"}), "ab Xd");
}

// ---------------------------------------------------------------------------
// Cursor shapes, beeps and frames.

TEST_F(EntryFixture, CursorIsUnderlineInOverwriteAndHalfBlockInInsert) {
    script(sc.keys, {"a", pause});
    sc.keys.press(KeyCode::insert);
    sc.keys.stopTyping();
    sc.keys.type("\r");
    // Notes the cursor shape each time readLine asks for an event, which is the moment the user
    // would see it, and passes all calls on to the script.
    struct Watch : KeySource {
        explicit Watch(ScriptedKeys& script) : keys(script) {}
        InputEvent nextEvent() override {
            shapes.push_back(screen->cursorShape());
            return keys.nextEvent();
        }
        bool keyWaiting() override { return keys.keyWaiting(); }
        void discardTypeAhead() override { keys.discardTypeAhead(); }
        ScriptedKeys& keys;
        const TextScreen* screen = nullptr;
        std::vector<CursorShape> shapes;
    } watch(sc.keys);
    Console console(watch, sc.display);
    // The console needs its key source before its screen exists, so the pointer is filled in
    // afterwards. It has to be set before readLine asks for the first event, which reads through
    // it.
    watch.screen = &console.screen;
    console.screen.clearScreen();
    readLine(console, "");
    // One shape for each read: before "a", before Ins, and before Enter, when insert mode is on.
    EXPECT_EQ(watch.shapes,
              (std::vector<CursorShape>{CursorShape::underline, CursorShape::underline,
                                        CursorShape::halfBlock}));
    EXPECT_EQ(console.screen.cursorShape(), CursorShape::hidden);
    EXPECT_EQ(sc.display.last.cursorShape(), CursorShape::halfBlock);
}

TEST_F(EntryFixture, KeysWithoutMeaningBeepOnce) {
    const std::vector<Key> beeping = {
        Key::of(KeyCode::up),       Key::of(KeyCode::down),
        Key::of(KeyCode::ctrlHome), Key::of(KeyCode::ctrlPageDown),
        Key::of(KeyCode::pageUp),   Key::of(KeyCode::pageDown),
        Key::of(KeyCode::shiftTab), Key::of(KeyCode::noCharacter),
        Key::character(7),          Key::character(12),
        Key::character(30),         Key::character(31),
        Key::character(0),
    };
    for (Key key : beeping) {
        SCOPED_TRACE(static_cast<int>(key.code) * 1000 + key.ch);
        ScriptedConsole fresh;
        fresh.console.screen.clearScreen();
        fresh.keys.type("ab");
        fresh.keys.press(key);
        fresh.keys.type("c\r");
        // The c typed after the refused key still lands behind "ab", so a beep changes neither the
        // text nor the position.
        EXPECT_EQ(readLine(fresh.console, ""), "abc");
        EXPECT_EQ(fresh.display.bells, 1);
    }
}

TEST_F(EntryFixture, BeepSendsTheFrameWithThePendingGroupFirst) {
    script(sc.keys, {"12", KeyCode::up, "\r"});
    EXPECT_EQ(readLine(sc.console, ""), "12");
    // With Up already waiting, "12" has been held back without a frame. Up first puts it into the
    // line, so the one frame (F) shows it before the beep (B).
    EXPECT_EQ(sc.display.events, "FB");
    EXPECT_EQ(sc.display.last.rowText(10), padded("12"));
}

TEST_F(EntryFixture, FrameBeforeEachWaitWhenNothingIsTypedAhead) {
    // '1' is read with Up already waiting: no frame; then a pause.
    EXPECT_EQ(enter({"1", pause, KeyCode::up, KeyCode::down}), "1");
    // The first F is the wait at the pause. Up and Down each give FB, a frame and then the beep,
    // and the last F is the wait before Enter.
    EXPECT_EQ(sc.display.events, "FFBFBF");
}

TEST_F(EntryFixture, CtrlTTogglesTheKeyLabels) {
    // The literal is split before the c, which would otherwise count as a third hex digit of \x14.
    EXPECT_EQ(enter({"ab\x14"
                     "c"}),
              "abc");
    EXPECT_TRUE(screen().keyLabelsShown());
    EXPECT_EQ(screen().rowText(25), padded("1       2       3       4       5       6       "
                                           "7       8       9       10"));
    EXPECT_EQ(sc.display.bells, 0);

    ScriptedConsole twice("\x14\x14x\r");
    twice.console.screen.clearScreen();
    EXPECT_EQ(readLine(twice.console, ""), "x");
    EXPECT_FALSE(twice.console.screen.keyLabelsShown());
    EXPECT_EQ(twice.console.screen.rowText(25), padded(""));
}

// ---------------------------------------------------------------------------
// The 255-character limit and the pending group.

TEST_F(EntryFixture, The256thCharacterIsRefusedWithOneBeep) {
    // The pause puts the full line in first, so the 8 is refused alone and cannot take earlier
    // characters with it.
    const Text full(255, '7');
    EXPECT_EQ(enter({full, pause, "8", pause}), full);
    EXPECT_EQ(sc.display.bells, 1);
    // 255 characters from row 10, column 1: three full rows and 15 on row 13.
    EXPECT_EQ(waiting().rowText(13), padded(std::string(15, '7')));
    EXPECT_EQ(waiting().cursorRow(), 13);
    EXPECT_EQ(waiting().cursorColumn(), 16);
}

struct LimitCase {
    const char* name;
    std::vector<Step> keys;
    std::size_t length;  // of the entry text
    int bells;
};

// A burst enters the line in groups of up to 16, and a group goes in whole or not at all. 256
// characters are 16 groups: 15 of them make 240, and the last would reach 256 and is dropped. 255
// characters are 15 groups and a rest of 15, which just fits. Tab follows the same rule for its
// blanks: at 250 it would need 6 and reach 256, so it is refused and the b after it makes 251. At
// 247 it needs one blank, and the b makes 249.
const LimitCase limitCases[] = {
    {"a group of 16 crossing the limit is refused whole",
     {std::string(250, 'a'), pause, "bcdefghijklmnopq"},
     250,
     1},
    {"a burst of 256 loses its last group of 16", {std::string(256, 'a')}, 240, 1},
    {"a burst of 255 goes in", {std::string(255, 'a')}, 255, 0},
    {"Tab at 250 is refused", {std::string(250, 'a'), "\tb"}, 251, 1},
    {"Tab at 248 (8 blanks) is refused", {std::string(248, 'a'), "\tb"}, 249, 1},
    {"Tab at 247 (1 blank) fits", {std::string(247, 'a'), "\tb"}, 249, 0},
    {"Right at the end of 255 is refused", {std::string(255, 'a'), KeyCode::right}, 255, 1},
    {"overwriting at 255 is fine", {std::string(255, 'a'), KeyCode::home, "bc"}, 255, 0},
    {"inserting at 255 is refused",
     {std::string(255, 'a'), KeyCode::home, KeyCode::insert, "b"},
     255,
     1},
};

TEST(LineEntryLimit, GroupsAndBlanksFollowTheLimit) {
    for (const LimitCase& k : limitCases) {
        SCOPED_TRACE(k.name);
        ScriptedConsole sc;
        sc.console.screen.clearScreen();
        script(sc.keys, k.keys);
        sc.keys.stopTyping();
        sc.keys.type("\r");
        EXPECT_EQ(readLine(sc.console, "").size(), k.length);
        EXPECT_EQ(sc.display.bells, k.bells);
    }
}

TEST_F(EntryFixture, RefusedTabInsertsNothing) {
    const Text text = enter({std::string(250, 'a'), "\t", KeyCode::home, "b"});
    // Home and b overwrite the first of the 250 letters, so the length stays 250.
    EXPECT_EQ(text, "b" + std::string(249, 'a'));
    EXPECT_EQ(sc.display.bells, 1);
}

// ---------------------------------------------------------------------------
// Prompt and anchor.

TEST_F(EntryFixture, PromptIsFollowedDirectlyByTheEcho) {
    screen().moveCursor(3, 5);
    EXPECT_EQ(enter({"42"}, "Value:"), "42");
    EXPECT_EQ(screen().rowText(3), padded("    Value:42"));
    // The prompt fills columns 5 to 10 and the echo 11 and 12, so the cursor waits in column 13.
    EXPECT_EQ(waiting().cursorColumn(), 13);
    EXPECT_EQ(screen().cursorRow(), 4);
    EXPECT_EQ(screen().cursorColumn(), 1);
}

TEST_F(EntryFixture, EmptyPromptEchoesAtTheCursor) {
    screen().moveCursor(7, 33);
    EXPECT_EQ(enter({"x"}), "x");
    EXPECT_EQ(screen().rowText(7), padded(std::string(32, ' ') + "x"));
}

TEST_F(EntryFixture, LongPromptTakesNoLineBreakBeforeIt) {
    screen().moveCursor(3, 75);
    EXPECT_EQ(enter({"x"}, "abcdefgh"), "x");
    // Only six columns are left from column 75, so the prompt runs on character by character: "gh"
    // opens row 4 and the echo follows in column 3.
    EXPECT_EQ(screen().rowText(3), padded(std::string(74, ' ') + "abcdef"));
    EXPECT_EQ(screen().rowText(4), padded("ghx"));
}

TEST_F(EntryFixture, PromptEndingInColumn80AnchorsOnTheNextRow) {
    screen().setColors(15, 1);
    screen().moveCursor(3, 76);
    script(sc.keys, {"x"});
    sc.keys.stopTyping();
    sc.keys.type("\r");
    readLine(sc.console, "abcde");
    EXPECT_EQ(screen().rowText(3), padded(std::string(75, ' ') + "abcde"));
    // The entry starts in column 1 of row 4, not at the filled column 80. In 0x1F the high digit
    // is the background (1) and the low digit the text colour (15).
    EXPECT_EQ(screen().cell(4, 1), (Cell{'x', 0x1F}));
    EXPECT_EQ(waiting().cursorRow(), 4);
    EXPECT_EQ(waiting().cursorColumn(), 2);
}

TEST_F(EntryFixture, PromptEndingInColumn80OfRow25Scrolls) {
    screen().moveCursor(24, 1);
    screen().putText("old 24");
    screen().moveCursor(25, 76);
    script(sc.keys, {"x"});
    sc.keys.stopTyping();
    sc.keys.type("\r");
    readLine(sc.console, "abcde");
    // Scrolling moves rows 1 to 24 and leaves row 25, so the prompt stays where it was written.
    // "old 24" goes up twice, once when the prompt fills column 80 and once at Enter, and ends on
    // row 22. The x is typed on row 24 between the two and goes up once, to row 23.
    EXPECT_EQ(screen().rowText(25), padded(std::string(75, ' ') + "abcde"));
    EXPECT_EQ(screen().rowText(22), padded("old 24"));
    EXPECT_EQ(screen().rowText(23), padded("x"));
    EXPECT_EQ(waiting().cursorRow(), 24);
    EXPECT_EQ(waiting().cursorColumn(), 2);
}

// ---------------------------------------------------------------------------
// Typing past column 80: rows 23, 24 and 25, in colours 15 on 1 on a screen
// cleared in 1 on 3 whose rows carry their numbers.

struct WrapFixture : EntryFixture {
    WrapFixture() {
        // The numbered rows are in 0x31 and the typed text will be in 0x1F, so a test can tell
        // from the colours which cells the editor has touched.
        screen().setColors(1, 3);
        screen().clearScreen();
        for (int row = 1; row <= 25; ++row) {
            screen().moveCursor(row, 1);
            screen().putText("r" + std::to_string(row));
        }
        screen().setColors(15, 1);
    }
    static std::string label(int row) { return padded("r" + std::to_string(row)); }
    // A numbered row with "tail" over it from column 71 (index 70). The tail may have at most ten
    // characters, or the row would grow past 80.
    static std::string echoed(int row, const std::string& tail) {
        std::string text = label(row);
        text.replace(70, tail.size(), tail);
        return text;
    }
};

TEST_F(WrapFixture, FillingColumn80OfRow23MovesToARowBelow) {
    screen().moveCursor(23, 71);
    EXPECT_EQ(enter({"abcdefghij"}), "abcdefghij");
    EXPECT_EQ(waiting().rowText(23), echoed(23, "abcdefghij"));
    // Moving on blanks only the first cell of the row below, in the current colours. Column 2
    // still holds the 2 of "r24" in the old ones.
    EXPECT_EQ(waiting().cell(24, 1), (Cell{' ', 0x1F}));
    EXPECT_EQ(waiting().cell(24, 2), (Cell{'2', 0x31}));
    EXPECT_EQ(waiting().cursorRow(), 24);
    EXPECT_EQ(waiting().cursorColumn(), 1);
    // Enter breaks the line from row 24: one scroll.
    EXPECT_EQ(screen().rowText(22), echoed(23, "abcdefghij"));
    EXPECT_EQ(screen().cursorRow(), 24);
    EXPECT_EQ(screen().cursorColumn(), 1);
}

TEST_F(WrapFixture, TypingPastColumn80OfRow24Scrolls) {
    screen().moveCursor(24, 71);
    EXPECT_EQ(enter({"abcdefghij", pause, "kl"}), "abcdefghijkl");
    // Expected rows from the top, with rows[0] for row 1: one scroll has brought "r2" there and
    // the typed row 24 to row 23, while row 25 has not moved.
    std::vector<std::string> rows;
    for (int row = 2; row <= 23; ++row) rows.push_back(label(row));
    rows.push_back(echoed(24, "abcdefghij"));
    rows.push_back(padded("kl"));
    rows.push_back(label(25));
    for (int row = 1; row <= 25; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(waiting().rowText(row), rows[row - 1]);
    }
    // The row that came in with the scroll is filled to its full width in 15 on 1. In row 23, ten
    // cells in that colour follow 70 in the old one.
    EXPECT_EQ(testing::colourRuns(waiting(), 24), "1F*80");
    EXPECT_EQ(testing::colourRuns(waiting(), 23), "31*70 1F*10");
    EXPECT_EQ(waiting().cursorRow(), 24);
    EXPECT_EQ(waiting().cursorColumn(), 3);
}

TEST_F(WrapFixture, TypingPastColumn80OfRow25ScrollsAndContinuesOnRow24) {
    screen().moveCursor(25, 71);
    EXPECT_EQ(enter({"abcdefghij", pause, "k"}), "abcdefghijk");
    // The scroll leaves row 25 with its ten typed characters, so the line continues above its own
    // beginning, on row 24.
    std::vector<std::string> rows;
    for (int row = 2; row <= 24; ++row) rows.push_back(label(row));
    rows.push_back(padded("k"));
    rows.push_back(echoed(25, "abcdefghij"));
    for (int row = 1; row <= 25; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(waiting().rowText(row), rows[row - 1]);
    }
    EXPECT_EQ(waiting().cursorRow(), 24);
    EXPECT_EQ(waiting().cursorColumn(), 2);
    // Enter on row 24 scrolls once more; row 25 stays.
    EXPECT_EQ(screen().rowText(23), padded("k"));
    EXPECT_EQ(screen().rowText(25), echoed(25, "abcdefghij"));
    EXPECT_EQ(screen().cursorRow(), 24);
}

TEST_F(WrapFixture, EnterOnRow25ScrollsAndKeepsRow25) {
    screen().moveCursor(25, 1);
    EXPECT_EQ(enter({"ok"}), "ok");
    // "ok" covers the r and 2 of "r25", and the 5 stays. Enter does not clear the rest of the row.
    EXPECT_EQ(screen().rowText(25), padded("ok5"));
    EXPECT_EQ(screen().rowText(23), label(24));
    EXPECT_EQ(testing::colourRuns(screen(), 24), "1F*80");
    EXPECT_EQ(screen().cursorRow(), 24);
    EXPECT_EQ(screen().cursorColumn(), 1);
}

TEST_F(WrapFixture, EnterBreaksTheLineFromTheRowOfTheCursor) {
    // The line runs from row 23 onto row 24; Enter pressed at its start breaks
    // from row 23, so nothing scrolls.
    screen().moveCursor(23, 75);
    // The entry is the whole line, although Enter is pressed at its first character.
    EXPECT_EQ(enter({"abcdefghij", KeyCode::home}), "abcdefghij");
    EXPECT_EQ(waiting().cursorRow(), 23);
    EXPECT_EQ(waiting().cursorColumn(), 75);
    EXPECT_EQ(screen().rowText(23).substr(74), "abcdef");
    EXPECT_EQ(screen().rowText(24).substr(0, 4), "ghij");
    EXPECT_EQ(screen().cursorRow(), 24);
    EXPECT_EQ(screen().cursorColumn(), 1);
}

TEST_F(WrapFixture, HomeAfterRunningOnFromRow25StepsBackOverRow23) {
    // Stepping back never asks where the line began: from row 24 column 1
    // the next step goes to column 80 of row 23.
    screen().moveCursor(25, 71);
    EXPECT_EQ(enter({"abcdefghij", pause, KeyCode::home, pause, "X"}), "Xbcdefghij");
    // Ten steps back from row 24, column 1 reach column 71 of row 23, which holds the old row 24
    // after the scroll. After the X the line stands there, while row 25 still shows the first echo
    // with its a.
    EXPECT_EQ(waiting().rowText(23), echoed(24, "Xbcdefghij"));
    EXPECT_EQ(waiting().rowText(25), echoed(25, "abcdefghij"));
    EXPECT_EQ(waiting().cursorRow(), 23);
    EXPECT_EQ(waiting().cursorColumn(), 72);
}

TEST_F(WrapFixture, LeftAndRightAcrossTheRowEnd) {
    screen().moveCursor(10, 79);
    EXPECT_EQ(enter({"abc", KeyCode::left, KeyCode::left, pause, KeyCode::right, pause}), "abc");
    // From position 1 (column 80) Right passes over 'b' and rests on 'c'.
    EXPECT_EQ(waiting().cursorRow(), 11);
    EXPECT_EQ(waiting().cursorColumn(), 1);
    EXPECT_EQ(waiting().cell(11, 1).ch, 'c');
}

// ---------------------------------------------------------------------------
// From line to entry text.

struct QuoteCase {
    const char* line;
    bool accepted;
    const char* entry;
};

// Outer blanks fall away unless they stand inside quotes. A line that opens with a quote runs to
// the next quote, or to the end if there is none, and only blanks may follow the closing one.
// Outside such a text a comma refuses the line. A quote further inside is an ordinary character
// and protects nothing: a"b is accepted, but a"b," is refused for its comma.
const QuoteCase quoteCases[] = {
    {"12,5", false, ""},
    {"\"12,5\"", true, "12,5"},
    {"  \"a b\"  ", true, "a b"},
    {"\"abc", true, "abc"},
    {"\"ab\"x", false, ""},
    {"\"ab\",", false, ""},
    {"\"ab\" ,", false, ""},
    {"\"a\"b\"", false, ""},
    {"a\"b", true, "a\"b"},
    {"a\"b,\"", false, ""},
    {"12  ", true, "12"},
    {"  12", true, "12"},
    {"1 2 ", true, "1 2"},
    {"\" a \"", true, " a "},
    {"", true, ""},
    {"   ", true, ""},
    {",", false, ""},
    {"12,", false, ""},
    {"\"\"", true, ""},
    {"\"", true, ""},
    {" \t\n5", true, "5"},
    {"\"\xe2,\" ", true, "\xe2,"},
};

TEST(EntryText, QuotesCommasAndBlanks) {
    for (const QuoteCase& k : quoteCases) {
        SCOPED_TRACE(hexBytes(k.line));
        const std::optional<Text> entry = entryTextOf(k.line);
        ASSERT_EQ(entry.has_value(), k.accepted);
        // For a refused line the expected entry is not looked at, so its empty text in the table
        // carries no meaning.
        if (entry) {
            EXPECT_EQ(hexBytes(*entry), hexBytes(k.entry));
        }
    }
}

TEST_F(EntryFixture, RefusedLineIsAnsweredWithRedoFromStart) {
    screen().moveCursor(5, 1);
    script(sc.keys, {"12,5\r7\r"});
    EXPECT_EQ(readLine(sc.console, "Value: "), "7");
    EXPECT_EQ(screen().rowText(5), padded("Value: 12,5"));
    // Enter moves from row 5 to row 6, which stays blank. The message takes row 7, and the prompt
    // comes again on row 8 for the second entry.
    EXPECT_EQ(screen().rowText(6), padded(""));
    EXPECT_EQ(screen().rowText(7), padded("Redo from start"));
    EXPECT_EQ(screen().rowText(8), padded("Value: 7"));
    EXPECT_EQ(screen().cursorRow(), 9);
    EXPECT_EQ(screen().cursorColumn(), 1);
}

TEST_F(EntryFixture, QuotedCommaIsAccepted) {
    EXPECT_EQ(enter({"\"12,5\""}), "12,5");
    EXPECT_EQ(screen().rowText(11), padded(""));
}

TEST_F(EntryFixture, RedoStartsEachEntryAfreshInOverwriteMode) {
    script(sc.keys, {"a,", KeyCode::insert, "\r", "xy", KeyCode::home, "z\r"});
    // After the refused "a," the second line starts in overwrite mode, so z replaces the x. Insert
    // mode carried over would give "zxy".
    EXPECT_EQ(readLine(sc.console, ""), "zy");
}

TEST_F(EntryFixture, BlankLineGivesTheEmptyText) {
    EXPECT_EQ(enter({"   "}), "");
    EXPECT_EQ(enter({}), "");
}

// ---------------------------------------------------------------------------
// Break and end of input.

TEST_F(EntryFixture, CtrlCMovesToTheEndDiscardsTypeAheadAndBreaks) {
    for (Key breakKey : {Key::character(3), Key::of(KeyCode::breakKey)}) {
        SCOPED_TRACE(static_cast<int>(breakKey.code));
        ScriptedConsole fresh;
        fresh.console.screen.clearScreen();
        fresh.console.screen.moveCursor(10, 1);
        script(fresh.keys, {"abcd", KeyCode::home, KeyCode::insert, "X"});
        fresh.keys.press(breakKey);
        fresh.keys.type("typed ahead\r");
        EXPECT_EQ(runUntilStop([&] { readLine(fresh.console, ""); }), breakText);
        const TextScreen& screen = fresh.console.screen;
        EXPECT_EQ(screen.rowText(10), padded("Xabcd"));
        // The X leaves the cursor on position 1, and the break takes it to the end of the five
        // characters, column 6, before stopping.
        EXPECT_EQ(screen.cursorColumn(), 6);
        EXPECT_EQ(screen.cursorShape(), CursorShape::underline);
        EXPECT_EQ(fresh.keys.remaining(), 0u);
        // "typed ahead" is 11 characters, and the Enter after it makes 12.
        EXPECT_EQ(fresh.keys.discarded, 12);
    }
}

TEST_F(EntryFixture, EndOfInputStopsWithInputPastEndOfFile) {
    script(sc.keys, {"abc", KeyCode::home});
    // No Enter is scripted, so the keys run out during the entry. As with a break, the cursor
    // first leaves the Home position for the end of the text, column 4.
    EXPECT_EQ(runUntilStop([&] { readLine(sc.console, ""); }), "Input past end of file");
    EXPECT_EQ(screen().rowText(10), padded("abc"));
    EXPECT_EQ(screen().cursorColumn(), 4);
}

TEST_F(EntryFixture, RedirectedBytesKeepTheirMeanings) {
    // 127 typed, 8 Backspace, 27 Esc, 10 nothing, 13 Enter.
    EXPECT_EQ(enter({"zz", "\x1b", "ab", "\x7f", "c\b\n", "d"}), std::string("ab\x7f") + "d");
}

// ---------------------------------------------------------------------------
// A long random key script: after every key the cursor waits inside the
// screen, never at the pending wrap, and every entry holds at most 255.

struct CheckingKeys : KeySource {
    // The screen pointer has to be set before the first event is read, because every check goes
    // through it.
    explicit CheckingKeys(ScriptedKeys& script) : keys(script) {}
    InputEvent nextEvent() override {
        ++checked;
        EXPECT_GE(screen->cursorRow(), 1);
        EXPECT_LE(screen->cursorRow(), 25);
        EXPECT_GE(screen->cursorColumn(), 1);
        EXPECT_LE(screen->cursorColumn(), 80);
        EXPECT_NE(screen->cursorShape(), CursorShape::hidden);
        return keys.nextEvent();
    }
    bool keyWaiting() override { return keys.keyWaiting(); }
    void discardTypeAhead() override { keys.discardTypeAhead(); }
    ScriptedKeys& keys;
    const TextScreen* screen = nullptr;
    int checked = 0;
};

TEST(LineEntryRandom, InvariantsHoldAfterEveryKey) {
    const KeyCode specials[] = {KeyCode::left,     KeyCode::right,     KeyCode::home,
                                KeyCode::end,      KeyCode::insert,    KeyCode::del,
                                KeyCode::ctrlLeft, KeyCode::ctrlRight, KeyCode::ctrlEnd,
                                KeyCode::up,       KeyCode::f5};
    // Besides editing codes these hold Enter, so that many entries are finished, and the comma, so
    // that some are refused and asked for again. The break code is left out here and in the key
    // list above, which leaves the end of the script as the way out of the loop below.
    const char controls[] = {'\b', '\t', '\x1b', '\x05', '\x14', '\r', '\n', ','};
    // A fixed seed gives the same script in every run, so a failure can be repeated.
    std::mt19937 random(20261223);
    ScriptedKeys keys;
    for (int i = 0; i < 3000; ++i) {
        const auto pick = random() % 100;
        if (pick < 60) {
            keys.type(std::string(1, static_cast<char>('a' + random() % 26)));
        } else if (pick < 80) {
            keys.press(specials[random() % std::size(specials)]);
        } else if (pick < 97) {
            keys.type(std::string(1, controls[random() % std::size(controls)]));
        } else {
            // Out of 100 picks, 60 type a letter, 20 press a key, 17 send a control code or a
            // comma, and 3 send this burst of 40, which brings lines nearer to the limit of 255.
            keys.type(std::string(40, 'w'));
        }
        if (random() % 4 == 0) keys.stopTyping();
    }
    testing::RecordingDisplay display;
    CheckingKeys checking(keys);
    Console checked(checking, display);
    checking.screen = &checked.screen;
    checked.screen.clearScreen();
    checked.screen.moveCursor(1 + static_cast<int>(random() % 25),
                              1 + static_cast<int>(random() % 80));
    EXPECT_EQ(runUntilStop([&] {
                  // The loop has no exit of its own. It ends when readLine finds no more input and
                  // stops, and runUntilStop returns that message.
                  for (;;) EXPECT_LE(readLine(checked, "> ").size(), 255u);
              }),
              "Input past end of file");
    // Each of the 3000 rounds adds at least one key, and the end of input takes one more read, so
    // a smaller count would mean that part of the script was skipped.
    EXPECT_GT(checking.checked, 3000);
}

}  // namespace
}  // namespace tasvenko
