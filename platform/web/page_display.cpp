#include "platform/web/page_display.hpp"

#include <algorithm>

namespace tasvenko {

PageCursor pageCursorOf(const TextScreen& screen) {
    PageCursor cursor;
    cursor.row = screen.cursorRow();
    cursor.column = std::min(screen.cursorColumn(), screenColumns);
    switch (screen.cursorShape()) {
        case CursorShape::hidden: cursor.shape = PageCursorShape::hidden; break;
        case CursorShape::halfBlock: cursor.shape = PageCursorShape::halfBlock; break;
        case CursorShape::underline:
        case CursorShape::terminalOwn: cursor.shape = PageCursorShape::underline; break;
    }
    return cursor;
}

void PageDisplay::present(const TextScreen& screen) {
    changes_.clear();
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            const auto index = static_cast<std::uint16_t>((row - 1) * screenColumns + column - 1);
            const Cell& cell = screen.cell(row, column);
            if (cell == shown_[index]) continue;
            shown_[index] = cell;
            changes_.push_back({index, cell.ch, cell.attr});
        }
    }
    if (!changes_.empty()) view_.drawCells(changes_);
    // Where a hidden cursor stands does not show.
    const PageCursor cursor = pageCursorOf(screen);
    const bool staysHidden =
        cursor.shape == PageCursorShape::hidden && cursorShown_.shape == PageCursorShape::hidden;
    if (cursor != cursorShown_ && !staysHidden) {
        cursorShown_ = cursor;
        view_.showCursor(cursor);
    }
}

}  // namespace tasvenko
