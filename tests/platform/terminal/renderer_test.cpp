/*
 * Checks that the bytes the renderer emits for a TextScreen, fed to an emulated terminal, leave
 * that terminal showing the same screen. Terminal couples the two: a test changes a TextScreen,
 * frame() renders it, feeds the bytes to the emulator and returns them, and differences() compares
 * the emulator with the model. The renderer works from its own memory of what it last sent, so a
 * second frame() without a change must return nothing, and anything written behind its back stays
 * until invalidate() or a resize. Further tests compare exact bytes, for single frames and for
 * penChange(), and check how capabilities are detected.
 */
#include "platform/terminal/renderer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

#include "platform/terminal/sequences.hpp"
#include "platform/terminal/sgr.hpp"
#include "support/output_language.hpp"
#include "support/pty/vterm_screen.hpp"
#include "support/sample_screens.hpp"

namespace tasvenko {
namespace {

using testing::drawSampleMainMenu;
using testing::foreignOutput;
using testing::OutputRules;
using testing::unknownColor;
using testing::VtermScreen;

// Makes control bytes readable in failure messages. The loop variable is unsigned so that bytes
// from 0x80 up do not turn negative and print as ffffffe2 instead of e2, and the cast to int makes
// the stream print a number rather than the raw character. Hex is not padded: a bell comes out as
// \x7.
std::string escaped(std::string_view bytes) {
    std::ostringstream text;
    for (unsigned char byte : bytes) {
        if (byte == 0x1b) {
            text << "\\x1b";
        } else if (byte >= 32 && byte < 127) {
            text << byte;
        } else {
            text << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
        }
    }
    return text.str();
}

// A renderer and the terminal it draws on, taken over as the program does.
struct Terminal {
    explicit Terminal(TerminalCapabilities withCapabilities = {}, int rows = 25, int columns = 80)
        : capabilities(withCapabilities), renderer(withCapabilities), vterm(rows, columns) {
        // The renderer learns the size only from resize(), so it is told before the first frame.
        // The emulator has to decode in the character set the renderer encodes in, and is taken
        // over before anything is drawn, because frames count on the modes set there, such as
        // autowrap being off.
        renderer.resize(rows, columns);
        vterm.setCharacterSet(capabilities.characterSet);
        vterm.feed(takeOverSequence);
    }
    std::string frame(const TextScreen& screen) {
        std::string bytes;
        renderer.render(screen, bytes);
        // Checked with EXPECT, so a frame with unwanted bytes is still fed below and the test goes
        // on to show what it did to the terminal.
        EXPECT_EQ(foreignOutput(bytes, OutputRules{false, capabilities.characterSet}), "")
            << escaped(bytes);
        vterm.feed(bytes);
        return bytes;
    }
    std::string differences(const TextScreen& screen) const { return vterm.differences(screen); }
    // Both sides must be told, since neither hears of the other's size. Nothing is drawn here; the
    // new size shows with the next frame().
    void resize(int rows, int columns) {
        vterm.resize(rows, columns);
        renderer.resize(rows, columns);
    }
    // What some other program might have left: colours, text, a moved cursor.
    void scribble() {
        // Bypasses the renderer, which goes on believing its last frame is intact. Row 40 lies
        // below every terminal used here, so the cursor stops at the last row: on a terminal of 30
        // rows "more" lands in row 30, outside the 25 rows of the screen. The pen is left bold and
        // reversed, which spoils any frame that takes a plain pen for granted.
        vterm.feed("\x1b[1;31;44m\x1b[3;5Hscribble\x1b[?25h\x1b[?7h\x1b[4 q\x1b[40;10Hmore\x1b[7m");
    }
    // Reports each cell beyond the 80x25 screen that is not a blank in the terminal's own colours;
    // a blank with a coloured background counts as drawn too. On a terminal of exactly 80x25 there
    // are no such cells and the report is empty.
    std::string outsideTheScreen() const {
        std::ostringstream report;
        for (int row = 1; row <= vterm.rows(); ++row) {
            for (int column = 1; column <= vterm.columns(); ++column) {
                if (row <= screenRows && column <= screenColumns) continue;
                auto cell = vterm.cell(row, column);
                if (cell.character != U' ' || cell.foreground != unknownColor ||
                    cell.background != unknownColor) {
                    report << "drawn at row " << row << " column " << column << "\n";
                }
            }
        }
        return report.str();
    }

    TerminalCapabilities capabilities;
    Renderer renderer;
    VtermScreen vterm;
};

// Every code, every attribute (all colour pairs, with and without blink).
TextScreen busyScreen() {
    TextScreen screen;
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            int n = (row - 1) * screenColumns + column - 1;
            // The factor 7 gives neighbouring cells different attributes, so the pen changes at
            // each cell. Row 1 column 20 has n = 19 and attr = 19 * 7 + 1 = 134 = 0x86: low bits 6
            // plus 16 for the blink bit give foreground 22, on background 0, with character code
            // 19.
            int attr = (n * 7 + row) % 256;
            screen.setColors((attr & 15) + (attr & 0x80 ? 16 : 0), (attr >> 4) & 7);
            screen.moveCursor(row, column);
            screen.putChar(static_cast<std::uint8_t>(n % 256));
        }
    }
    return screen;
}

const TerminalCapabilities allCapabilities[] = {
    {CharacterSet::utf8, false},  {CharacterSet::utf8, true},   {CharacterSet::latin1, false},
    {CharacterSet::latin1, true}, {CharacterSet::ascii, false}, {CharacterSet::ascii, true}};

std::string describe(TerminalCapabilities c) {
    // Indexed by the enum's value, so the names must stay in the order of CharacterSet's
    // enumerators.
    const char* const sets[] = {"utf8", "latin1", "ascii"};
    return sets[static_cast<int>(c.characterSet)] +
           std::string(c.truecolor ? " truecolor" : " 16 colours");
}

TEST(Renderer, FirstFrameOfABusyScreenShowsEveryCell) {
    TextScreen screen = busyScreen();
    for (TerminalCapabilities capabilities : allCapabilities) {
        SCOPED_TRACE(describe(capabilities));
        Terminal terminal(capabilities);
        // Scribbling before the first frame shows that this frame does not rely on an empty
        // terminal or a plain pen.
        terminal.scribble();
        terminal.frame(screen);
        EXPECT_EQ(terminal.differences(screen), "");
        EXPECT_EQ(terminal.frame(screen), "") << "an unchanged screen costs nothing";
    }
}

TEST(Renderer, TypicalChangesSendOnlyWhatChanged) {
    struct Step {
        const char* name;
        std::function<void(TextScreen&)> change;
    };
    // The steps build on one another: the screen is not reset between them, so "one character
    // typed" goes where "entry cursor shown" left the cursor. Reordering or removing a step
    // changes what the later ones test.
    const Step steps[] = {
        {"rows 1 to 24 scroll",
         [](TextScreen& s) {
             s.moveCursor(25, 1);
             s.putLine("bottom line");
         }},
        {"a block redrawn",
         [](TextScreen& s) {
             s.setColors(0, 7);
             for (int row = 10; row <= 14; ++row) {
                 s.moveCursor(row, 18);
                 s.putLine("  Enter the POWER in watts    " + std::to_string(row));
             }
         }},
        {"entry cursor shown",
         [](TextScreen& s) {
             s.setColors(15, 1);
             s.moveCursor(20, 44);
             s.setCursorShape(CursorShape::underline);
         }},
        {"one character typed", [](TextScreen& s) { s.putChar('4'); }},
        {"cursor one cell left", [](TextScreen& s) { s.stepBack(); }},
        {"insert cursor", [](TextScreen& s) { s.setCursorShape(CursorShape::halfBlock); }},
        {"a control character typed", [](TextScreen& s) { s.putChar(1); }},
        {"typed up to column 80",
         [](TextScreen& s) {
             // Six characters from column 75 fill columns 75 to 80, which leaves the cursor past
             // the last column.
             s.moveCursor(20, 75);
             s.setCursorShape(CursorShape::underline);
             s.putText("abcdef");
         }},
        {"key labels on", [](TextScreen& s) { s.toggleKeyLabels(); }},
        {"key labels off", [](TextScreen& s) { s.toggleKeyLabels(); }},
        {"bottom-right cell written",
         [](TextScreen& s) {
             s.setColors(30, 4);
             s.moveCursor(25, 80);
             s.putChar(219);
         }},
        {"the end: blue screen, terminal's own cursor",
         [](TextScreen& s) {
             s.setColors(15, 1);
             s.clearScreen();
             s.endProgram();
         }},
    };
    for (TerminalCapabilities capabilities : allCapabilities) {
        SCOPED_TRACE(describe(capabilities));
        Terminal terminal(capabilities);
        TextScreen screen;
        drawSampleMainMenu(screen);
        terminal.frame(screen);
        // Stops the test if the starting picture is wrong, as the differences after each step
        // would then say nothing about that step.
        ASSERT_EQ(terminal.differences(screen), "");
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.change(screen);
            std::string bytes = terminal.frame(screen);
            EXPECT_EQ(terminal.differences(screen), "") << escaped(bytes);
            // ESC[2J erases the whole display. It must not appear even for the last step, where
            // the model itself is cleared.
            EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos) << "no full redraw for a change";
            EXPECT_EQ(terminal.frame(screen), "");
        }
    }
}

// Exact frames for the cases that happen on every key press.
TEST(Renderer, SmallChangesCostFewBytes) {
    struct Case {
        const char* name;
        std::function<void(TextScreen&)> change;
        std::string_view bytes;
        // Text put on the screen before the first frame, so that its bytes are not counted in the
        // expected ones.
        std::string_view typedBefore = {};
    };
    // The sample menu leaves the cursor in row 20, column 44, with the pen already in the entry
    // colours. That is why a typed character costs just itself, with no move and no colour change,
    // and why going to row 3, column 44 needs only the row sequence ESC[3d.
    const Case cases[] = {
        {"nothing changed", [](TextScreen&) {}, ""},
        {"character typed at the cursor", [](TextScreen& s) { s.putChar('7'); }, "7"},
        {"box code typed at the cursor", [](TextScreen& s) { s.putChar(205); }, "\u2550"},
        {"cursor one cell left", [](TextScreen& s) { s.stepBack(); }, "\x1b[D"},
        {"cursor to another row", [](TextScreen& s) { s.placeCursor(3, 44); }, "\x1b[3d"},
        {"cursor hidden", [](TextScreen& s) { s.setCursorShape(CursorShape::hidden); },
         "\x1b[?25l"},
        {"insert cursor", [](TextScreen& s) { s.setCursorShape(CursorShape::halfBlock); },
         "\x1b[2 q"},
        // Two cells apart in the same colours: the blank between is written again.
        {"two cells, one apart",
         [](TextScreen& s) {
             // Writing three cells takes the cursor from column 44 to 47, and ESC[3D brings it
             // back to 44.
             s.putText("1 3");
             s.moveCursor(20, 44);
             s.setCursorShape(CursorShape::underline);
         },
         "1 3\x1b[3D"},
        // The cursor stays visible on its row.
        {"digit rubbed out",
         [](TextScreen& s) {
             // With "12" typed the cursor is in column 46. It steps back to 45, a blank replaces
             // the 2 and moves it to 46 again, and the second step back leaves it in 45: one move,
             // one blank, one move.
             s.stepBack();
             s.putChar(' ');
             s.stepBack();
         },
         "\x1b[D \x1b[D", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal terminal;
        TextScreen screen;
        drawSampleMainMenu(screen);
        screen.putText(c.typedBefore);
        terminal.frame(screen);
        c.change(screen);
        EXPECT_EQ(escaped(terminal.frame(screen)), escaped(c.bytes));
        EXPECT_EQ(terminal.differences(screen), "");
    }
}

TEST(Renderer, CursorAtThePendingWrapStandsInColumn80) {
    for (int columns : {80, 100}) {
        SCOPED_TRACE(columns);
        Terminal terminal({}, 25, columns);
        TextScreen screen;
        screen.setColors(15, 1);
        screen.clearScreen();
        screen.moveCursor(20, 79);
        screen.setCursorShape(CursorShape::underline);
        terminal.frame(screen);
        screen.putChar('a');
        EXPECT_EQ(escaped(terminal.frame(screen)), "a");
        screen.putChar('b');  // into column 80; the cursor waits in column 81
        // With 80 columns the terminal's cursor cannot go past column 80 and is already where it
        // should stand. With 100 columns it really moves on to column 81, so one step left has to
        // be sent.
        EXPECT_EQ(escaped(terminal.frame(screen)), columns == 80 ? "b" : "b\\x1b[D");
        EXPECT_EQ(terminal.differences(screen), "");
    }
}

TEST(Renderer, ColoursInThePcOrder) {
    struct Case {
        int foreground, background;
        bool truecolor;
        std::string_view bytes;
    };
    // The PC numbers blue 1 and red 4, the terminal the other way round, so 1 on 3 becomes 34 and
    // 46. Foregrounds from 16 up blink: 28 is 16 + 12, light red, giving 91, then 45 for the
    // background and 5 for blinking. In true colour 6 is brown, with its green halved to 85, not a
    // dark yellow.
    const Case cases[] = {
        {1, 3, false, "\x1b[34;46m"},
        {4, 6, false, "\x1b[31;43m"},
        {7, 0, false, "\x1b[37;40m"},
        {14, 1, false, "\x1b[93;44m"},
        {9, 2, false, "\x1b[94;42m"},
        {28, 5, false, "\x1b[91;45;5m"},
        {6, 0, true, "\x1b[38;2;170;85;0;48;2;0;0;0m"},
        {9, 7, true, "\x1b[38;2;85;85;255;48;2;170;170;170m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.foreground) + " on " + std::to_string(c.background));
        // Pen{} matches no PC colour pair: even 7 on 0 is sent in full.
        EXPECT_EQ(
            escaped(penChange(Pen{}, penOf(attributeOf(c.foreground, c.background)), c.truecolor)),
            escaped(c.bytes));
    }
    // Unknown pen: every rendition reset first, so no bold or reverse survives.
    EXPECT_EQ(escaped(penChange(std::nullopt, penOf(0x1F), false)), escaped("\x1b[0;97;44m"));
    // Only what differs.
    EXPECT_EQ(escaped(penChange(penOf(0x1F), penOf(0x1E), false)), escaped("\x1b[93m"));
    // 0x9F is 0x1F with the blink bit 0x80 set, so only blinking is switched off and the colours
    // are not repeated.
    EXPECT_EQ(escaped(penChange(penOf(0x9F), penOf(0x1F), false)), escaped("\x1b[25m"));
}

TEST(Renderer, InvalidateRedrawsEverythingOverWhateverIsThere) {
    Terminal terminal;
    TextScreen screen;
    drawSampleMainMenu(screen);
    terminal.frame(screen);
    terminal.scribble();
    EXPECT_EQ(terminal.frame(screen), "") << "the renderer cannot see the scribbles";
    terminal.renderer.invalidate();
    terminal.frame(screen);
    EXPECT_EQ(terminal.differences(screen), "");
    // Autowrap, turned on by the scribbler, is off again.
    terminal.vterm.feed("\x1b[1;80Hxy");
    // With autowrap off the cursor stays in column 80 after the x, so the y overwrites it. With
    // autowrap on, the y would stand at the start of row 2.
    EXPECT_EQ(terminal.vterm.cell(1, 80).character, U'y');
    EXPECT_EQ(terminal.vterm.cell(2, 1).character, U' ');
}

TEST(Renderer, ResizeToLargerSmallerAndBack) {
    Terminal terminal;
    TextScreen screen;
    drawSampleMainMenu(screen);
    terminal.frame(screen);

    // Scribbling follows the resize so that text also lands in row 30, outside the screen, where
    // the next frame has to clear it.
    terminal.resize(30, 100);
    terminal.scribble();
    terminal.frame(screen);
    EXPECT_EQ(terminal.differences(screen), "");
    EXPECT_EQ(terminal.outsideTheScreen(), "");

    terminal.resize(20, 60);
    terminal.frame(screen);
    std::string notice;
    for (int row = 1; row <= 20; ++row) {
        std::string text = terminal.vterm.rowText(row);
        // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row
        // is erased and then skipped.
        text.erase(text.find_last_not_of(' ') + 1);
        if (text.empty()) continue;
        if (!notice.empty()) notice += ' ';
        notice += text;
    }
    EXPECT_EQ(notice, "tasvenko needs a terminal of at least 80x25; this one is 60x20.");
    EXPECT_FALSE(terminal.vterm.cursorVisible());
    drawSampleMainMenu(screen);  // the model goes on changing meanwhile
    screen.putText("12");
    // While the window is too small the notice stays and model changes send nothing. They are not
    // lost: the first frame after the return to 80x25 must show the "12".
    EXPECT_EQ(terminal.frame(screen), "");

    terminal.resize(25, 80);
    terminal.frame(screen);
    EXPECT_EQ(terminal.differences(screen), "");

    // A resize to the same size still redraws, over whatever is there.
    terminal.scribble();
    terminal.resize(25, 80);
    terminal.frame(screen);
    EXPECT_EQ(terminal.differences(screen), "");
}

TEST(Renderer, NoticeFitsANarrowTerminal) {
    // One column short is enough for the notice, although all 25 rows are there. Its 63 characters
    // fit one row of 79 but need several rows at 30 and at 12.
    for (int columns : {79, 30, 12}) {
        SCOPED_TRACE(columns);
        Terminal terminal({}, 25, columns);
        TextScreen screen;
        drawSampleMainMenu(screen);
        terminal.frame(screen);
        std::string notice;
        for (int row = 1; row <= 25; ++row) {
            std::string text = terminal.vterm.rowText(row);
            text.erase(text.find_last_not_of(' ') + 1);
            // Rows are joined with a single space, so a word broken across two rows would come out
            // with a space inside it and fail the comparison.
            if (!text.empty()) notice += (notice.empty() ? "" : " ") + text;
        }
        EXPECT_EQ(notice, "tasvenko needs a terminal of at least 80x25; this one is " +
                              std::to_string(columns) + "x25.");
    }
}

TEST(Renderer, TakeOverKeepsTheBottomRightCellAndRestoreGivesTheTerminalBack) {
    Terminal terminal;
    TextScreen screen;
    screen.setColors(15, 1);
    screen.clearScreen();
    screen.moveCursor(1, 1);
    screen.putText("top");
    screen.moveCursor(25, 78);
    // Fills columns 78 to 80 of the last row. With autowrap on, writing on from the corner cell
    // could scroll the screen and lose "top" from row 1.
    screen.putText("end");
    terminal.frame(screen);
    EXPECT_EQ(terminal.differences(screen), "") << "the terminal must not scroll";

    terminal.vterm.feed(restoreSequence);
    EXPECT_TRUE(terminal.vterm.cursorVisible());
    terminal.vterm.feed("\x1b[1;80Hxy");  // autowrap on again: y goes to the next row
    EXPECT_EQ(terminal.vterm.cell(2, 1).character, U'y');
    // The y is in the terminal's own colour, so restoring resets the pen as well as the modes.
    EXPECT_EQ(terminal.vterm.cell(2, 1).foreground, unknownColor);
}

// Many random changes, each frame checked against the terminal: catches a
// wrong cursor or pen assumption anywhere in the diffing.
TEST(Renderer, RandomChangesAlwaysMatchTheTerminal) {
    struct Setup {
        TerminalCapabilities capabilities;
        int rows, columns;
    };
    const Setup setups[] = {{{CharacterSet::utf8, false}, 25, 80},
                            {{CharacterSet::utf8, true}, 25, 80},
                            {{CharacterSet::latin1, false}, 25, 80},
                            {{CharacterSet::ascii, false}, 30, 100}};
    for (const Setup& setup : setups) {
        SCOPED_TRACE(describe(setup.capabilities) + " " + std::to_string(setup.columns));
        // Seeded anew for each setup with a fixed number, so all setups go through the same
        // changes and a failing frame number comes up again when the same build is rerun.
        std::mt19937 random(20261223);
        auto pick = [&random](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        Terminal terminal(setup.capabilities, setup.rows, setup.columns);
        TextScreen screen;
        drawSampleMainMenu(screen);
        for (int frame = 0; frame < 400; ++frame) {
            for (int change = pick(1, 4); change > 0; --change) {
                // Cases 8 and 9 both fall to the default, so a single character is twice as likely
                // as any other change.
                switch (pick(0, 9)) {
                    case 0: screen.lineBreak(); break;
                    case 1: screen.setColors(pick(0, 31), pick(0, 15)); break;
                    case 2: screen.moveCursor(pick(1, 24), pick(1, 80)); break;
                    case 3:
                        // One random byte repeated 1 to 12 times, control codes included; near the
                        // right edge such a run reaches the last column.
                        screen.putText(std::string(static_cast<std::size_t>(pick(1, 12)),
                                                   static_cast<char>(pick(0, 255))));
                        break;
                    case 4: screen.setCursorShape(static_cast<CursorShape>(pick(0, 3))); break;
                    case 5:
                        // Clears about once in 210 changes, roughly five times in the 400 frames,
                        // so the screen mostly stays full of varied cells.
                        if (pick(0, 20) == 0) screen.clearScreen();
                        break;
                    case 6: screen.stepBack(); break;
                    // Column 81 is where the cursor waits after a character was written in column
                    // 80.
                    case 7: screen.placeCursor(pick(1, 25), pick(1, 81)); break;
                    default: screen.putChar(static_cast<std::uint8_t>(pick(0, 255))); break;
                }
            }
            std::string bytes = terminal.frame(screen);
            std::string differences = terminal.differences(screen);
            // Stops at the first bad frame, since the frames after it would be drawn over the same
            // error and hide its cause.
            ASSERT_EQ(differences, "") << "frame " << frame << ": " << escaped(bytes);
        }
        // Has cells to look at only in the 30x100 setup.
        EXPECT_EQ(terminal.outsideTheScreen(), "");
    }
}

TEST(Renderer, DetectCapabilities) {
    struct Case {
        const char* term;
        const char* colorterm;
        CharacterSet characterSet;
        bool truecolor;
    };
    constexpr CharacterSet utf8 = CharacterSet::utf8;
    // The character set must come back as it was passed in. True colour needs "truecolor" or
    // "24bit" in the second string; "yes" is not enough. It is refused when the terminal name is
    // "screen" or goes on with a dot or a hyphen after it, but "screensaver" merely begins with
    // the same letters and keeps it.
    const Case cases[] = {
        {"xterm-256color", "truecolor", utf8, true},
        {"xterm-256color", "24bit", CharacterSet::ascii, true},
        {"xterm-256color", "", CharacterSet::latin1, false},
        {"xterm-256color", "yes", utf8, false},
        {"tmux-256color", "truecolor", utf8, true},
        {"screen", "truecolor", utf8, false},
        {"screen.xterm-256color", "truecolor", utf8, false},
        {"screen-256color", "24bit", utf8, false},
        {"screensaver", "truecolor", utf8, true},
        {"linux", "", CharacterSet::ascii, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " / " + c.colorterm);
        TerminalCapabilities got = detectCapabilities(c.term, c.colorterm, c.characterSet);
        EXPECT_EQ(got.characterSet, c.characterSet);
        EXPECT_EQ(got.truecolor, c.truecolor);
    }
}

}  // namespace
}  // namespace tasvenko
