#pragma once
// The one way the screens place a fixed text: the cursor to its row and
// column, then the text with a line break after it. A line break made on row 24
// or 25 scrolls rows 1 to 24, which is how each screen's bottom line moves
// everything drawn before it one row up.

#include <string_view>

#include "core/screen/text_screen.hpp"

namespace tasvenko {

inline void putLineAt(TextScreen& screen, int row, int column, std::string_view text) {
    screen.moveCursor(row, column);
    screen.putLine(text);
}

// repeatChar(count, code) written the same way: the frames of the boxes.
inline void putRepeatedAt(TextScreen& screen, int row, int column, int count, int code) {
    putLineAt(screen, row, column, TextScreen::repeatChar(count, code));
}

}  // namespace tasvenko
