/*
 * Checks the record of what a display already shows, which yields just the differences from a
 * TextScreen. update reports changed cells as runs through a callback, cursorChange reports the
 * cursor separately, and both remember what they reported, so the results depend on the order of
 * the calls. forget makes cells and cursor unknown again.
 */
#include "core/screen/shown_frame.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tasvenko {
namespace {

struct CellRun {
    int row;
    int column;
    std::string text;
    friend bool operator==(const CellRun& a, const CellRun& b) {
        return a.row == b.row && a.column == b.column && a.text == b.text;
    }
};

std::ostream& operator<<(std::ostream& out, const CellRun& run) {
    return out << run.row << "," << run.column << ":\"" << run.text << "\"";
}

// Each call also moves the record on, so a second call without a change to the screen returns
// nothing.
std::vector<CellRun> runsOf(ShownFrame& shown, const TextScreen& screen) {
    std::vector<CellRun> runs;
    shown.update(screen, [&](int row, int column, const Cell* cells, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += static_cast<char>(cells[i].ch);
        runs.push_back({row, column, text});
    });
    return runs;
}

// Columns 12 and 13 stay unchanged between "ab" and "c", so row 3 gives two runs and not one
// joined run.
TEST(ShownFrame, UnknownAtFirstEveryRowIsOneRunThenOnlyTheChangedRuns) {
    ShownFrame shown(false);
    TextScreen screen;
    EXPECT_EQ(25u, runsOf(shown, screen).size());
    EXPECT_TRUE(runsOf(shown, screen).empty());  // nothing changed since

    screen.moveCursor(3, 10);
    screen.putText("ab");
    screen.moveCursor(3, 14);
    screen.putText("c");
    screen.moveCursor(25, 80);
    screen.setColors(4, 0);
    screen.putText(" ");  // the same glyph in another colour is a change
    const std::vector<CellRun> expected = {{3, 10, "ab"}, {3, 14, "c"}, {25, 80, " "}};
    EXPECT_EQ(expected, runsOf(shown, screen));

    shown.forget();
    EXPECT_EQ(25u, runsOf(shown, screen).size());
}

// Starting with true means the display is taken to match a new TextScreen, so neither cells nor
// cursor need telling.
TEST(ShownFrame, AKnownFrameStartsAsAFreshScreen) {
    ShownFrame shown(true);
    TextScreen screen;
    EXPECT_TRUE(runsOf(shown, screen).empty());
    EXPECT_FALSE(shown.cursorChange(screen));  // hidden at 1,1
}

// The move to 5,6 goes unreported while the cursor is hidden, but the place must be right once a
// shape makes it visible.
TEST(ShownFrame, TheCursorChangesByPlaceOrShapeButAHiddenOneNotByPlace) {
    ShownFrame shown(true);
    TextScreen screen;
    screen.placeCursor(5, 6);
    EXPECT_FALSE(shown.cursorChange(screen));

    screen.setCursorShape(CursorShape::underline);
    const auto shownNow = shown.cursorChange(screen);
    ASSERT_TRUE(shownNow);
    EXPECT_EQ((FrameCursor{5, 6, CursorShape::underline}), *shownNow);
    EXPECT_FALSE(shown.cursorChange(screen));

    // The pending wrap after column 80 stands in column 80.
    screen.placeCursor(5, pendingWrapColumn);
    EXPECT_EQ((FrameCursor{5, 80, CursorShape::underline}), shown.cursorChange(screen));

    shown.forget();
    EXPECT_TRUE(shown.cursorChange(screen));  // unknown again: told once
}

}  // namespace
}  // namespace tasvenko
