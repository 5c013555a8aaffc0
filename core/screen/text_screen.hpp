#pragma once
// TextScreen: the 80 by 25 colour text screen as a pure model. Cells hold one
// code page 437 code and one attribute byte; rows 1 to 24 scroll, row 25 never
// moves. No I/O happens here: the platform shows the model (a beep is the
// console's: it shows the frame so far, then sounds the display's bell).

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/screen/cell.hpp"

namespace tasvenko {

class TextScreen {
  public:
    TextScreen();

    // Drawing operations. Arguments out of range stop the program with
    // "Illegal function call".
    void clearScreen();
    void setColors(int foreground, int background);
    void setColors(int foreground);
    void moveCursor(int row, int column);
    void putText(std::string_view text);
    void putChar(std::uint8_t code);  // putText of one character
    void lineBreak();
    void putLine(std::string_view text);
    static std::string repeatChar(int count, int code);
    void setCursorShape(CursorShape shape) { cursorShape_ = shape; }
    void toggleKeyLabels();
    // The model's part of the normal end: key-label line off, cursor shown again
    // in the terminal's own shape. The caller then ends the process.
    void endProgram();

    // Cursor primitives for line entry: one cell back (from the pending wrap to
    // column 80, from column 1 to column 80 of the row above).
    void stepBack();

    // Teletype primitives for the failure line: a character into the cell at the
    // cursor keeping that cell's colours, and a scroll of all 25 rows.
    void typeKeepingColors(std::uint8_t code);
    void scrollWholeScreen();
    void placeCursor(int row, int column);  // unchecked: 1 to 25, 1 to 81

    // Reading the state.
    const Cell& cell(int row, int column) const { return cells_[index(row, column)]; }
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }  // 81 is the pending wrap
    CursorShape cursorShape() const { return cursorShape_; }
    bool keyLabelsShown() const { return keyLabelsShown_; }
    std::uint8_t attribute() const { return attribute_; }
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    std::string rowText(int row) const;  // the 80 codes of a row

  private:
    static std::size_t index(int row, int column) {
        assert(row >= 1 && row <= screenRows && column >= 1 && column <= screenColumns);
        return static_cast<std::size_t>(row - 1) * screenColumns +
               static_cast<std::size_t>(column - 1);
    }
    void fillRow(int row, std::uint8_t attr);
    void drawKeyLabels();
    void scrollArea();

    std::array<Cell, screenRows * screenColumns> cells_{};
    int row_ = 1;
    int column_ = 1;
    int foreground_ = 7;
    int background_ = 0;
    std::uint8_t attribute_ = 0x07;
    bool keyLabelsShown_ = false;
    CursorShape cursorShape_ = CursorShape::hidden;
};

}  // namespace tasvenko
