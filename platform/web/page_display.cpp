/*
 * Gathers the changed runs of a frame into one list, which goes to the page when the frame ends.
 */
#include "platform/web/page_display.hpp"

namespace tasvenko {

FrameCursor pageCursorOf(FrameCursor cursor) {
    if (cursor.shape == CursorShape::terminalOwn) cursor.shape = CursorShape::underline;
    return cursor;
}

void PageDisplay::drawRun(int row, int column, const Cell* cells, int count) {
    // Rows and columns count from 1, the index from 0: row 2, column 3 gives 80 + 2 = 82.
    const int first = (row - 1) * screenColumns + column - 1;
    for (int i = 0; i < count; ++i) {
        changes_.push_back({static_cast<std::uint16_t>(first + i), cells[i].ch, cells[i].attr});
    }
}

void PageDisplay::endFrame(const FrameCursor& cursor, bool cursorChanged) {
    if (!changes_.empty()) view_.drawCells(changes_);
    changes_.clear();
    if (cursorChanged) view_.showCursor(pageCursorOf(cursor));
}

}  // namespace tasvenko
