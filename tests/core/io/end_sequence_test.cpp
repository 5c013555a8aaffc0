/*
 * Drives runEndSequence through failures and breaks and checks what it leaves on the screen, in
 * redirected output, in the key source and in the exit status. PromptConsole joins a recording
 * display, a scripted key source and a captured output stream to one Console. PromptKeys logs its
 * calls in order, with the number of frames the display had received at each read, so a test can
 * tell that the prompt was sent before the wait. The cases differ in the cursor's row, the kind of
 * stop and which stream is redirected.
 */
#include "core/io/end_sequence.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>

#include "support/scripted_console.hpp"

namespace tasvenko {
namespace {

using testing::RecordingDisplay;
using testing::textPicture;

// Keys as a person gives them at the key prompt: some typed ahead before it, one
// pressed while the program waits, and what that key leaves behind (the second
// code of a cursor key). Each step is logged so the order can be checked.
class PromptKeys : public KeySource {
  public:
    // The display is held by reference and read at each wait, so it must outlive the keys.
    PromptKeys(std::deque<Key> typedAhead, Key pressed, std::deque<Key> leftBehind,
               RecordingDisplay& display)
        : typedAhead_(std::move(typedAhead)),
          pressed_(pressed),
          leftBehind_(std::move(leftBehind)),
          display_(display) {}

    InputEvent nextEvent() override {
        log += "read(";
        log += std::to_string(display_.frames);
        log += ") ";
        if (!typedAhead_.empty()) {
            Key key = typedAhead_.front();
            typedAhead_.pop_front();
            return key;
        }
        // Reached with nothing typed ahead: this is the wait for a person, so the frame on show is
        // kept. leftBehind_ is copied, so keyWaiting reports its keys from now on, and a further
        // wait would give pressed_ again.
        frameAtWait = display_.last;
        typedAhead_ = leftBehind_;
        return pressed_;
    }
    bool keyWaiting() override { return !typedAhead_.empty(); }
    void discardTypeAhead() override {
        // The count is taken before the clear; a discard with nothing queued still logs
        // "discard(0)".
        log += "discard(" + std::to_string(typedAhead_.size()) + ") ";
        typedAhead_.clear();
    }
    // Logged only, so the tests do not really wait.
    void pause(std::chrono::milliseconds) override { log += "pause "; }

    std::string log;
    TextScreen frameAtWait;

  private:
    std::deque<Key> typedAhead_;
    Key pressed_;
    std::deque<Key> leftBehind_;
    RecordingDisplay& display_;
};

struct PromptConsole {
    explicit PromptConsole(ConsoleStreams streams = {})
        : keys({Key::character('q'), Key::character('r')}, Key::of(KeyCode::f1),
               {Key::character('s')}, display),
          console(keys, display, withOutput(streams)) {
        console.location = StopLocation{0x1A2C, 0x04F2};
    }
    ConsoleStreams withOutput(ConsoleStreams streams) {
        // The lambda keeps this, so a PromptConsole must not be copied or moved while its console
        // may write. The caller's own writer is replaced; the other fields stay.
        streams.writeStandardOutput = [this](std::string_view text) { out << text; };
        return streams;
    }
    // A cyan screen with a typed entry on row 8, left as readLine leaves it:
    // the cursor on column 1 of the row below, hidden.
    void afterEntryOnRow8() {
        TextScreen& screen = console.screen;
        screen.setColors(1, 3);
        screen.clearScreen();
        screen.setColors(15, 1);
        for (int row = 7; row <= 13; ++row) {
            screen.moveCursor(row, 1);
            // A letter of its own for each row, 'h' on row 7 up to 'n' on row 13, shows which rows
            // were overwritten and how far.
            screen.putText(std::string(80, static_cast<char>('a' + row)));
        }
        screen.moveCursor(8, 20);
        screen.putText("1e39");
        screen.lineBreak();
    }

    // Declaration order matters: members are built from top to bottom, and keys binds to display,
    // while console takes both and a writer that fills out.
    RecordingDisplay display;
    PromptKeys keys;
    std::ostringstream out;
    Console console;
};

TEST(EndSequence, FailureOnTheConsoleWritesBelowTheEntryAndWaitsForOneKey) {
    PromptConsole p;
    p.afterEntryOnRow8();
    const TextScreen before = p.console.screen;
    const int framesBefore = p.display.frames;

    const int status = runEndSequence(p.console, ProgramStop{"Overflow", false});

    EXPECT_EQ(status, 255);
    const TextScreen& screen = p.console.screen;
    EXPECT_EQ(screen.rowText(9), before.rowText(9));
    // The cursor starts on row 9 and a line break comes first, so the message stands on row 10. It
    // has 48 characters; the old letters stay from column 49 on.
    EXPECT_EQ(screen.rowText(10),
              "Overflow in module TASVENKO at address 1A2C:04F2" + before.rowText(10).substr(48));
    EXPECT_EQ(screen.rowText(11), before.rowText(11));
    EXPECT_EQ(screen.rowText(12),
              "Hit any key to return to system" + before.rowText(12).substr(31));
    EXPECT_EQ(screen.rowText(13), before.rowText(13));
    for (int row : {10, 12}) {
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(screen.cell(row, column).attr, before.cell(row, column).attr) << row;
        }
    }
    EXPECT_EQ(screen.cursorRow(), 13);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.cursorShape(), CursorShape::terminalOwn);

    // A pause, type-ahead dropped, one key read with the prompt on show, the rest
    // of that key dropped, and a last frame sent after the final line feed.
    EXPECT_EQ(p.keys.log,
              "pause discard(2) read(" + std::to_string(framesBefore + 1) + ") discard(1) ");
    EXPECT_EQ(p.keys.frameAtWait.rowText(12).substr(0, 31), "Hit any key to return to system");
    EXPECT_EQ(p.display.frames, framesBefore + 2);
    EXPECT_EQ(textPicture(p.display.last), textPicture(screen));
    EXPECT_EQ(p.display.last.cursorShape(), CursorShape::terminalOwn);
    EXPECT_TRUE(p.out.str().empty());
}

TEST(EndSequence, BreakStandsRightBehindTheEntryLine) {
    PromptConsole p;
    TextScreen& screen = p.console.screen;
    screen.setColors(15, 1);
    screen.clearScreen();
    screen.moveCursor(20, 44);
    screen.putText("12");
    screen.setCursorShape(CursorShape::underline);

    const int status = runEndSequence(p.console, ProgramStop{"", true});

    EXPECT_EQ(status, 0);
    // 43 blanks, the entry's 2 characters, 7 for "*Break*" and 28 blanks make 80: no line break
    // comes before the break text.
    EXPECT_EQ(screen.rowText(20), std::string(43, ' ') + "12*Break*" + std::string(28, ' '));
    EXPECT_EQ(screen.rowText(21), "Hit any key to return to system" + std::string(49, ' '));
    EXPECT_EQ(screen.cursorRow(), 22);
    EXPECT_EQ(screen.cursorColumn(), 1);
    // The type-ahead goes before "*Break*", then once more before the key wait.
    EXPECT_EQ(p.keys.log.substr(0, 26), "discard(2) pause discard(0");
    EXPECT_EQ(p.keys.frameAtWait.cursorShape(), CursorShape::underline);
}

TEST(EndSequence, OnTheBottomRowsTheWholeScreenScrolls) {
    PromptConsole p;
    TextScreen& screen = p.console.screen;
    screen.setColors(1, 3);
    screen.clearScreen();
    screen.setColors(15, 1);
    screen.moveCursor(25, 1);
    screen.putText(std::string(80, '_'));
    screen.moveCursor(4, 1);
    screen.putText("fourth");
    screen.placeCursor(24, 1);  // where an entry on row 25 leaves the cursor

    runEndSequence(p.console, ProgramStop{"Type mismatch", false});

    // CR LF to row 25, the message, then three line feeds on row 25, each a
    // scroll of all 25 rows: the message ends three rows up, the prompt one.
    EXPECT_EQ(screen.rowText(22),
              "Type mismatch in module TASVENKO at address 1A2C:04F2" + std::string(27, '_'));
    EXPECT_EQ(screen.cell(22, 1).attr, 0x1F);
    EXPECT_EQ(screen.rowText(23), std::string(80, ' '));
    EXPECT_EQ(screen.rowText(24), "Hit any key to return to system" + std::string(49, ' '));
    EXPECT_EQ(screen.rowText(25), std::string(80, ' '));
    // Rows scrolled in take the current colours, 15 on 1, which is 0x1F, not the 1 on 3 of the
    // earlier clear.
    EXPECT_EQ(screen.cell(25, 80).attr, 0x1F);
    EXPECT_EQ(screen.rowText(1).substr(0, 6), "fourth");  // former row 4, three scrolls up
    EXPECT_EQ(screen.cursorRow(), 25);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(EndSequence, RedirectedOutputGetsTheLineAndNothingWaits) {
    struct Case {
        const char* name;
        ProgramStop stop;
        std::string bytes;
        int status;
    } cases[] = {
        {"failure",
         {"Input past end of file", false},
         "\r\nInput past end of file in module TASVENKO at address 1A2C:04F2\r\n",
         255},
        {"break", {"", true}, "*Break*", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PromptConsole p(ConsoleStreams{true, false, {}});
        p.afterEntryOnRow8();
        // The picture and the cursor on row 9 must survive, since the stop goes to the output
        // stream instead of the screen.
        const std::string before = textPicture(p.console.screen);

        EXPECT_EQ(runEndSequence(p.console, c.stop), c.status);

        EXPECT_EQ(p.out.str(), c.bytes);
        EXPECT_EQ(textPicture(p.console.screen), before);
        EXPECT_EQ(p.console.screen.cursorRow(), 9);
        // A break still drops the type-ahead, both 'q' and 'r'; a failure makes no call to the key
        // source, not even a pause.
        EXPECT_EQ(p.keys.log, c.stop.isBreak ? "discard(2) " : "");
        EXPECT_EQ(p.console.screen.cursorShape(), CursorShape::terminalOwn);
    }
}

TEST(EndSequence, RedirectedInputWritesOnTheScreenWithoutTheKeyPrompt) {
    PromptConsole p(ConsoleStreams{false, true, {}});
    p.afterEntryOnRow8();
    const TextScreen before = p.console.screen;

    EXPECT_EQ(runEndSequence(p.console, ProgramStop{"Overflow", false}), 255);

    EXPECT_EQ(p.console.screen.rowText(10).substr(0, 48),
              "Overflow in module TASVENKO at address 1A2C:04F2");
    // Row 12, where the prompt would stand, keeps its letters; a single line feed after the
    // message leaves the cursor on row 11.
    EXPECT_EQ(p.console.screen.rowText(12), before.rowText(12));
    EXPECT_EQ(p.console.screen.cursorRow(), 11);
    EXPECT_EQ(p.console.screen.cursorColumn(), 1);
    EXPECT_EQ(p.keys.log, "");
    EXPECT_TRUE(p.out.str().empty());
}

TEST(EndSequence, SwitchesTheKeyLabelsOff) {
    PromptConsole p(ConsoleStreams{false, false, {}});
    p.console.screen.setColors(15, 1);
    p.console.screen.clearScreen();
    p.console.screen.toggleKeyLabels();
    runEndSequence(p.console, ProgramStop{"Overflow", false});
    EXPECT_FALSE(p.console.screen.keyLabelsShown());
    // Checks the bottom row as well as the flag: no label text may stay behind.
    EXPECT_EQ(p.console.screen.rowText(25), std::string(80, ' '));
}

}  // namespace
}  // namespace tasvenko
