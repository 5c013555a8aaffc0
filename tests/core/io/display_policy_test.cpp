/*
 * Checks how a display turns successive TextScreen frames into window output: a full draw first,
 * then changed cells, or a size notice when the window is too small. The tests present screens to
 * a TextWindowDisplay and read back its cells, its cursor and its running counts of full frames,
 * drawn cells and notices. The counts are not reset between calls, so an expected value includes
 * the earlier presents. windowChanged makes the next present start over, and finish settles what
 * stays in the window.
 */
#include "core/io/display_policy.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/io/end_sequence.hpp"
#include "core/io/size_notice.hpp"
#include "support/text_window_display.hpp"

namespace tasvenko {
namespace {

using testing::TextWindowDisplay;

constexpr int wholeScreen = screenRows * screenColumns;

// Text goes in at the top left corner after the clear, so "abc" leaves the cursor on row 1, column
// 4, which the cursor checks below rely on.
TextScreen screenWithText(std::string_view text) {
    TextScreen screen;
    screen.clearScreen();
    screen.putText(text);
    screen.setCursorShape(CursorShape::underline);
    return screen;
}

// The window's row: the screen's row, then blanks to the window's edge.
std::string windowRow(const TextScreen& screen, int row, int columns) {
    // Needs columns of at least screenColumns: a negative difference would become a huge size_t. A
    // window of 100 columns gets 20 blanks.
    return screen.rowText(row) +
           std::string(static_cast<std::size_t>(columns - screenColumns), ' ');
}

TEST(DisplayPolicy, AWindowThatFitsGetsTheWholeScreenOnceThenOnlyWhatChanged) {
    TextWindowDisplay display(WindowSize{30, 100});
    TextScreen screen = screenWithText("abc");
    display.present(screen);
    EXPECT_EQ(1, display.fullFrames);
    EXPECT_EQ(wholeScreen, display.cellsDrawn);
    for (int row = 1; row <= screenRows; ++row) {
        EXPECT_EQ(windowRow(screen, row, 100), display.rowText(row)) << row;
    }
    EXPECT_EQ(std::string(100, ' '), display.rowText(30));  // cleared outside the screen
    EXPECT_EQ((FrameCursor{1, 4, CursorShape::underline}), display.cursor);

    screen.putText("d");
    display.present(screen);
    // The second present finds nothing changed and adds no cells, so the "d" is the one cell on
    // top of wholeScreen.
    display.present(screen);
    EXPECT_EQ(1, display.fullFrames);
    EXPECT_EQ(wholeScreen + 1, display.cellsDrawn);
    EXPECT_EQ(windowRow(screen, 1, 100), display.rowText(1));
    EXPECT_EQ((FrameCursor{1, 5, CursorShape::underline}), display.cursor);

    // A window change, even to the same size, draws everything again.
    display.windowChanged(WindowSize{30, 100});
    display.present(screen);
    EXPECT_EQ(2, display.fullFrames);
    EXPECT_EQ(2 * wholeScreen + 1, display.cellsDrawn);
    EXPECT_EQ(windowRow(screen, 1, 100), display.rowText(1));
}

TEST(DisplayPolicy, ASmallWindowShowsTheNoticeOnceUntilTheScreenFitsAgain) {
    TextWindowDisplay display(WindowSize{20, 60});
    TextScreen screen = screenWithText("abc");
    display.present(screen);
    // A changed screen behind the notice must not draw it again; the "d" turns up once the window
    // fits, with the cursor in column 5.
    screen.putText("d");
    display.present(screen);
    EXPECT_EQ(1, display.notices);
    EXPECT_EQ(0, display.cellsDrawn);
    const auto notice = sizeNoticeLines(20, 60);
    ASSERT_FALSE(notice.empty());
    EXPECT_EQ(notice[0], display.rowText(1).substr(0, notice[0].size()));
    EXPECT_EQ(CursorShape::hidden, display.cursor.shape);

    display.windowChanged(WindowSize{25, 80});
    display.present(screen);
    EXPECT_EQ(1, display.fullFrames);
    EXPECT_EQ(screen.rowText(1), display.rowText(1));
    EXPECT_EQ((FrameCursor{1, 5, CursorShape::underline}), display.cursor);
}

TEST(DisplayPolicy, AStopInASmallWindowIsNamedByTheNoticeAndStandsAloneAtTheEnd) {
    const std::string stop = "Overflow in module TASVENKO at address 0001:0002";
    TextWindowDisplay display(WindowSize{10, 40});
    const TextScreen screen = screenWithText("abc");
    display.present(screen);
    display.stopShown(stop, true);
    // The screen is the same, but the stop changes the notice's lines, so it is drawn a second
    // time.
    display.present(screen);
    EXPECT_EQ(2, display.notices);
    const auto notice = sizeNoticeLines(10, 40, {stop, keyPrompt});
    ASSERT_LE(notice.size(), 10u);
    for (std::size_t i = 0; i < notice.size(); ++i) {
        EXPECT_EQ(notice[i], display.rowText(static_cast<int>(i) + 1).substr(0, notice[i].size()));
    }

    display.finish();
    // The stop line has 48 characters and the window 40 columns, so its last 8 are cut off.
    EXPECT_EQ(stop.substr(0, 40), display.rowText(1));
    for (int row = 2; row <= 10; ++row)
        EXPECT_EQ(std::string(40, ' '), display.rowText(row)) << row;
    EXPECT_EQ((FrameCursor{2, 1, CursorShape::terminalOwn}), display.cursor);
}

TEST(DisplayPolicy, TheEndLeavesAScreenThatFitsAsItIs) {
    TextWindowDisplay display(WindowSize{25, 80});
    const TextScreen screen = screenWithText("abc");
    display.present(screen);
    display.stopShown("Overflow", false);
    display.finish();
    EXPECT_EQ(screen.rowText(1), display.rowText(1));
    EXPECT_EQ(0, display.notices);
    EXPECT_EQ((FrameCursor{1, 4, CursorShape::underline}), display.cursor);
}

}  // namespace
}  // namespace tasvenko
