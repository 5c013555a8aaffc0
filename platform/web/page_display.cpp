/*
 * Turns each screen into a list of changed cells and a cursor update for the page's view.
 */
#include "platform/web/page_display.hpp"

namespace tasvenko {

FrameCursor pageCursorOf(FrameCursor cursor) {
    if (cursor.shape == CursorShape::terminalOwn) cursor.shape = CursorShape::underline;
    return cursor;
}

void PageDisplay::present(const TextScreen& screen) {
    changes_.clear();
    shown_.update(screen, [this](int row, int column, const Cell* cells, int count) {
        // Rows and columns count from 1, the index from 0: row 2, column 1 gives 80; row 25,
        // column 80 gives 1999.
        const int first = (row - 1) * screenColumns + column - 1;
        for (int i = 0; i < count; ++i) {
            changes_.push_back({static_cast<std::uint16_t>(first + i), cells[i].ch, cells[i].attr});
        }
    });
    if (!changes_.empty()) view_.drawCells(changes_);
    if (const auto cursor = shown_.cursorChange(screen)) view_.showCursor(pageCursorOf(*cursor));
}

}  // namespace tasvenko
