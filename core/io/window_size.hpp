#pragma once
// The size of the window a display shows the screen in, in character cells.

#include "core/screen/cell.hpp"

namespace tasvenko {

struct WindowSize {
    int rows = screenRows;
    int columns = screenColumns;
};

// The 80 by 25 screen fits; a smaller window shows the size notice instead.
constexpr bool screenFits(WindowSize size) {
    return size.rows >= screenRows && size.columns >= screenColumns;
}

}  // namespace tasvenko
