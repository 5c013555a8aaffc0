#pragma once
// Teletype output onto the screen model, as the failure line of a stop is
// written: plain characters from the logical cursor on, each replacing the
// character of its cell and keeping that cell's colours. There is no pending
// wrap here: after column 80 the position moves at once to column 1 of the next
// row, and a line feed (or a wrap) on row 25 scrolls all 25 rows.

#include <string_view>

#include "core/screen/text_screen.hpp"

namespace tasvenko {

// Writes the bytes; CR moves to column 1, LF one row down. The logical cursor is
// left where the teletype stands afterwards.
void typeOnScreen(TextScreen& screen, std::string_view bytes);

}  // namespace tasvenko
