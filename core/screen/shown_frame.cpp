/*
 * Reduces a screen's cursor to what a display can show and reports it only when that changes.
 */
#include "core/screen/shown_frame.hpp"

#include <algorithm>

namespace tasvenko {

FrameCursor frameCursorOf(const TextScreen& screen) {
    return FrameCursor{screen.cursorRow(), std::min(screen.cursorColumn(), screenColumns),
                       screen.cursorShape()};
}

std::optional<FrameCursor> ShownFrame::cursorChange(const TextScreen& screen) {
    const FrameCursor cursor = frameCursorOf(screen);
    const bool staysHidden =
        cursor_ && cursor.shape == CursorShape::hidden && cursor_->shape == CursorShape::hidden;
    // An empty cursor_ means unknown, so even a hidden cursor is reported once after forget().
    if (cursor_ && (*cursor_ == cursor || staysHidden)) return std::nullopt;
    cursor_ = cursor;
    return cursor;
}

}  // namespace tasvenko
