#pragma once
// ShownFrame: what a display shows, kept once, as cells and a cursor, and the
// one comparison of a new screen with it. Every display (a terminal's
// renderer, the page, the Windows console's cells) sends only what `update`
// reports as changed, in runs of neighbouring cells of one row.

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>

#include "core/screen/text_screen.hpp"

namespace tasvenko {

// The cursor as a display shows it: the pending wrap after column 80 stands in
// column 80.
struct FrameCursor {
    int row = 1;
    int column = 1;
    CursorShape shape = CursorShape::hidden;
    friend bool operator==(const FrameCursor& a, const FrameCursor& b) {
        return a.row == b.row && a.column == b.column && a.shape == b.shape;
    }
    friend bool operator!=(const FrameCursor& a, const FrameCursor& b) { return !(a == b); }
};

FrameCursor frameCursorOf(const TextScreen& screen);

class ShownFrame {
  public:
    // A display that starts out showing a fresh screen (blank cells, white on
    // black, no cursor) is `known` from the start; one whose contents are
    // unknown (a terminal) is not.
    explicit ShownFrame(bool known) : known_(known) {
        if (known) cursor_ = FrameCursor{};
    }

    // Nothing shown is known any more: the next update reports every cell and
    // the cursor.
    void forget() {
        known_ = false;
        cursor_.reset();
    }
    bool known() const { return known_; }
    const Cell& cell(int row, int column) const { return cells_[indexOf(row, column)]; }

    // Calls drawRun(row, column, cells, count) for each run of cells of
    // `screen` that differ from what is shown (each whole row when nothing is
    // known), row by row, left to right, and takes them as shown before the
    // call. A run ends at the next unchanged cell.
    template <typename DrawRun>
    void update(const TextScreen& screen, DrawRun&& drawRun);

    // The screen's cursor when it differs from the cursor shown, taken as
    // shown; empty when it is the same. Where a hidden cursor stands does not
    // show, so it changes only by becoming visible.
    std::optional<FrameCursor> cursorChange(const TextScreen& screen);

  private:
    static std::size_t indexOf(int row, int column) {
        return static_cast<std::size_t>((row - 1) * screenColumns + column - 1);
    }

    std::array<Cell, screenRows * screenColumns> cells_{};
    bool known_;
    std::optional<FrameCursor> cursor_;  // empty: unknown
};

template <typename DrawRun>
void ShownFrame::update(const TextScreen& screen, DrawRun&& drawRun) {
    static_assert(sizeof(Cell) == 2, "cells compare as bytes");
    for (int row = 1; row <= screenRows; ++row) {
        const Cell* cells = &screen.cell(row, 1);
        Cell* shown = &cells_[indexOf(row, 1)];
        if (!known_) {
            std::memcpy(shown, cells, sizeof(Cell) * screenColumns);
            drawRun(row, 1, cells, screenColumns);
            continue;
        }
        // Most frames change a row or two: whole rows are compared at once.
        if (std::memcmp(cells, shown, sizeof(Cell) * screenColumns) == 0) continue;
        int column = 0;
        while (column < screenColumns) {
            if (cells[column] == shown[column]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < screenColumns && cells[column] != shown[column]) {
                shown[column] = cells[column];
                ++column;
            }
            drawRun(row, first + 1, cells + first, column - first);
        }
    }
    known_ = true;
}

}  // namespace tasvenko
