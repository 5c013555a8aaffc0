// The page is handed only what changed, and what it is handed keeps it
// showing the screen: a model of the page, fed only the changes, is compared
// with the screen at every frame of a long session.

#include "platform/web/page_display.hpp"

#include <gtest/gtest.h>

#include <array>

#include "shell/run_program.hpp"
#include "support/long_session.hpp"
#include "support/scripted_console.hpp"

namespace tasvenko::testing {
namespace {

// A page that knows only what it was handed.
class PageModel : public PageView {
  public:
    void drawCells(const std::vector<CellChange>& changes) override {
        ++drawCalls;
        changed += static_cast<int>(changes.size());
        for (const CellChange& change : changes) cells[change.index] = Cell{change.ch, change.attr};
    }
    void showCursor(const FrameCursor& shown) override {
        ++cursorCalls;
        cursor = shown;
    }
    void ringBell() override { ++bells; }

    bool shows(const TextScreen& screen) const {
        for (int row = 1; row <= screenRows; ++row) {
            for (int column = 1; column <= screenColumns; ++column) {
                if (cells[(row - 1) * screenColumns + column - 1] != screen.cell(row, column)) {
                    return false;
                }
            }
        }
        const FrameCursor wanted = pageCursorOf(frameCursorOf(screen));
        if (wanted.shape == CursorShape::hidden) return cursor.shape == wanted.shape;
        return cursor == wanted;
    }

    std::array<Cell, screenRows * screenColumns> cells{};
    FrameCursor cursor;
    int drawCalls = 0;
    int changed = 0;
    int cursorCalls = 0;
    int bells = 0;
};

// The page display, checked against the screen after every frame.
class CheckedPage : public Display {
  public:
    void present(const TextScreen& screen) override {
        display.present(screen);
        ++frames;
        if (!page.shows(screen)) ++framesNotShown;
    }
    void bell() override { display.bell(); }
    void windowChanged(WindowSize size) override { display.windowChanged(size); }

    PageModel page;
    PageDisplay display{page};
    int frames = 0;
    int framesNotShown = 0;
};

TEST(PageDisplay, ThePageShowsEveryFrameOfALongSession) {
    const KeyScript script = longSession();
    ScriptedKeys keys;
    for (const ScriptKey& key : script.keys()) {
        keys.press(key.key);
        keys.stopTyping();
    }
    CheckedPage checked;
    Console console(keys, checked);
    EXPECT_EQ(runProgram(console), 0);
    EXPECT_GT(checked.frames, 100);
    EXPECT_EQ(checked.framesNotShown, 0);
    EXPECT_EQ(checked.page.bells, console.beepCount());
    // A frame a key changed little is handed over as little.
    EXPECT_LT(checked.page.changed, checked.frames * screenRows * screenColumns / 10);
}

TEST(PageDisplay, HandsOverOnlyTheCellsThatChanged) {
    PageModel page;
    PageDisplay display(page);
    TextScreen screen;
    display.present(screen);
    EXPECT_EQ(page.drawCalls, 0) << "a fresh screen is what the page starts with";
    EXPECT_EQ(page.cursorCalls, 0);

    screen.moveCursor(3, 5);
    screen.setColors(14, 1);
    screen.putText("x");
    display.present(screen);
    display.present(screen);
    EXPECT_EQ(page.drawCalls, 1);
    EXPECT_EQ(page.changed, 1);
    EXPECT_EQ(page.cells[2 * screenColumns + 4], (Cell{'x', 0x1E}));

    screen.setCursorShape(CursorShape::underline);
    display.present(screen);
    EXPECT_EQ(page.drawCalls, 1);
    EXPECT_EQ(page.cursorCalls, 1);
    EXPECT_TRUE(page.shows(screen));
}

TEST(PageDisplay, CursorAsThePageDrawsIt) {
    struct CursorCase {
        int column;
        CursorShape shape;
        FrameCursor expected;
    };
    const CursorCase cases[] = {
        {7, CursorShape::hidden, {4, 7, CursorShape::hidden}},
        {7, CursorShape::underline, {4, 7, CursorShape::underline}},
        {7, CursorShape::halfBlock, {4, 7, CursorShape::halfBlock}},
        // The PC's own cursor, outside the program, is the underline.
        {7, CursorShape::terminalOwn, {4, 7, CursorShape::underline}},
        // The pending wrap shows in column 80.
        {pendingWrapColumn, CursorShape::underline, {4, 80, CursorShape::underline}},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.column) + " shape " +
                     std::to_string(static_cast<int>(c.shape)));
        TextScreen screen;
        screen.placeCursor(4, c.column);
        screen.setCursorShape(c.shape);
        EXPECT_EQ(pageCursorOf(frameCursorOf(screen)), c.expected);
    }
}

}  // namespace
}  // namespace tasvenko::testing
