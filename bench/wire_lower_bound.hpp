#pragma once
// The least number of bytes any renderer needs to bring a terminal from one
// frame to the next, given the same sequences ours may send (glyphs as UTF-8,
// 16-colour SGR, CSI cursor moves, no control byte other than ESC). It is kept
// independent of the renderer's own code: the costs are counted from the
// lengths of the sequences, never by building them.
//
// What the bound charges, frame by frame:
// - every cell that differs from what the terminal shows (every cell when that
//   is unknown, in the first frame): the UTF-8 bytes of its glyph;
// - between two changed cells that are not neighbours: the cheaper of the
//   cheapest CSI cursor move (CUP, CHA, VPA, CUU/CUD/CUF/CUB, CNL/CPL, counts
//   of 1 left out) and writing the unchanged cells between them again, counted
//   as their glyph bytes alone, as if they stood in the pen of the moment;
// - between two written runs in different pens: the shortest SGR that changes
//   only what differs (with every part unknown at first: reset, foreground,
//   background). Going through a third pen never costs less, so charging the
//   direct change stays a lower bound;
// - after a glyph in column 80 the cursor stays there (autowrap is off, which
//   the bottom-right cell needs), so going on in the next row is a move too;
// - the cursor: a move to where a visible cursor stands, CSI ? 25 h when it
//   becomes visible, CSI ? 25 l when it becomes hidden, CSI Ps SP q when a
//   visible cursor takes another shape than the one last shown.
// Not charged: anything a renderer sends to be robust rather than to change the
// picture (hiding the cursor while drawing elsewhere, autowrap off and the
// erase before a full redraw), so our own bytes can only be at or above it.

#include <array>
#include <cstdlib>
#include <optional>

#include "core/screen/text_screen.hpp"
#include "core/text/cp437.hpp"

namespace tasvenko::bench {

// Bytes of the decimal count in a CSI sequence; a count of 1 is left out.
inline int countDigits(int count) {
    if (count == 1) return 0;
    int digits = 1;
    while (count >= 10) {
        count /= 10;
        ++digits;
    }
    return digits;
}

// ESC [ count final.
inline int csiCountCost(int count) {
    return 3 + countDigits(count);
}

struct CellPlace {
    int row;
    int column;
    friend bool operator==(CellPlace a, CellPlace b) {
        return a.row == b.row && a.column == b.column;
    }
    friend bool operator!=(CellPlace a, CellPlace b) { return !(a == b); }
};

// CUP: ESC [ row ; column H, a row of 1 left out, ";column" left out for 1.
inline int absoluteMoveCost(CellPlace to) {
    return 3 + countDigits(to.row) + (to.column == 1 ? 0 : 1 + countDigits(to.column));
}

inline int horizontalMoveCost(int from, int to) {
    if (from == to) return 0;
    int relative = csiCountCost(std::abs(to - from));  // CUF, CUB
    int absolute = csiCountCost(to);                   // CHA
    return relative < absolute ? relative : absolute;
}

inline int leastMoveCost(const std::optional<CellPlace>& from, CellPlace to) {
    if (!from) return absoluteMoveCost(to);
    if (*from == to) return 0;
    int best = absoluteMoveCost(to);
    auto keep = [&best](int cost) { best = cost < best ? cost : best; };
    if (from->row == to.row) {
        keep(horizontalMoveCost(from->column, to.column));
        return best;
    }
    int rows = std::abs(to.row - from->row);
    if (to.column == 1) keep(csiCountCost(rows));  // CNL, CPL
    int vertical = csiCountCost(rows) < csiCountCost(to.row)
                       ? csiCountCost(rows)
                       : csiCountCost(to.row);  // CUU/CUD, VPA
    keep(vertical + horizontalMoveCost(from->column, to.column));
    return best;
}

struct PenState {
    int foreground;
    int background;
    bool blink;
};

// ESC [ parameters m with only the parts that change; from an unknown pen,
// 0;fg;bg (and ;5 for blink).
inline int leastPenChangeCost(const std::optional<PenState>& from, PenState to) {
    if (!from) return 3 + 1 + 3 + 3 + (to.blink ? 2 : 0);
    int parameters = 0;
    int parts = 0;
    auto change = [&](bool differs, int length) {
        if (!differs) return;
        parameters += length;
        ++parts;
    };
    change(from->foreground != to.foreground, 2);       // 30-37, 90-97
    change(from->background != to.background, 2);       // 40-47
    change(from->blink != to.blink, to.blink ? 1 : 2);  // 5, 25
    if (parts == 0) return 0;
    return 3 + parameters + (parts - 1);
}

inline PenState penStateOf(std::uint8_t attr) {
    return PenState{foregroundOf(attr), backgroundOf(attr), blinks(attr)};
}

inline bool operator==(PenState a, PenState b) {
    return a.foreground == b.foreground && a.background == b.background && a.blink == b.blink;
}

inline int glyphBytes(std::uint8_t code) {
    char32_t character = cp437ToUnicode(code);
    if (character < 0x80) return 1;
    if (character < 0x800) return 2;
    if (character < 0x10000) return 3;
    return 4;
}

class WireLowerBound {
  public:
    // The least bytes that bring the terminal from the last frame to `screen`.
    long frame(const TextScreen& screen) {
        long cost = 0;
        for (int row = 1; row <= screenRows; ++row) {
            for (int column = 1; column <= screenColumns; ++column) {
                Cell cell = screen.cell(row, column);
                Cell& shown = shown_[index(row, column)];
                if (known_ && shown == cell) continue;
                CellPlace place{row, column};
                if (!cursor_ || *cursor_ != place) cost += gapCost(screen, place);
                PenState pen = penStateOf(cell.attr);
                if (!pen_ || !(*pen_ == pen)) cost += leastPenChangeCost(pen_, pen);
                pen_ = pen;
                cost += glyphBytes(cell.ch);
                shown = cell;
                cursor_ = CellPlace{row, column < screenColumns ? column + 1 : column};
            }
        }
        known_ = true;
        return cost + cursorCost(screen);
    }

  private:
    static std::size_t index(int row, int column) {
        return static_cast<std::size_t>((row - 1) * screenColumns + column - 1);
    }

    long gapCost(const TextScreen& screen, CellPlace to) const {
        long move = leastMoveCost(cursor_, to);
        if (!cursor_ || cursor_->row != to.row || cursor_->column > to.column) return move;
        long rewrite = 0;
        for (int column = cursor_->column; column < to.column; ++column) {
            rewrite += glyphBytes(screen.cell(to.row, column).ch);
        }
        return rewrite < move ? rewrite : move;
    }

    long cursorCost(const TextScreen& screen) {
        constexpr int visibilityCost = 6;  // ESC [ ? 2 5 h or l
        constexpr int shapeCost = 5;       // ESC [ Ps SP q
        CursorShape shape = screen.cursorShape();
        long cost = 0;
        if (shape == CursorShape::hidden) {
            if (visible_ != false) cost += visibilityCost;
            visible_ = false;
            return cost;
        }
        CellPlace place{screen.cursorRow(), screen.cursorColumn() < screenColumns
                                                ? screen.cursorColumn()
                                                : screenColumns};
        cost += leastMoveCost(cursor_, place);
        cursor_ = place;
        if (shownShape_ != shape) cost += shapeCost;
        shownShape_ = shape;
        if (visible_ != true) cost += visibilityCost;
        visible_ = true;
        return cost;
    }

    std::array<Cell, screenRows * screenColumns> shown_{};
    bool known_ = false;
    std::optional<CellPlace> cursor_;
    std::optional<PenState> pen_;
    std::optional<bool> visible_;
    std::optional<CursorShape> shownShape_;
};

}  // namespace tasvenko::bench
