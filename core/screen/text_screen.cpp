/*
 * Keeps the grid of cells, the cursor and the current colours up to date as text is written. Text
 * flows from putLine through putText to putChar, which fills one cell and moves right, while
 * lineBreak moves down or scrolls rows 1 to 24. Column 81 holds a wrap back until the next
 * character. typeKeepingColors bypasses this path and needs the cursor in columns 1 to 80.
 */
#include "core/screen/text_screen.hpp"

#include <cassert>

#include "core/text/program_stop.hpp"

namespace tasvenko {

TextScreen::TextScreen() = default;

void TextScreen::fillRow(int row, std::uint8_t attr) {
    for (int column = 1; column <= screenColumns; ++column) {
        cells_[index(row, column)] = Cell{' ', attr};
    }
}

void TextScreen::clearScreen() {
    for (int row = 1; row <= scrollRows; ++row) fillRow(row, attribute_);
    // Labels that are on survive the clearing and take the current colours.
    if (keyLabelsShown_) {
        drawKeyLabels();
    } else {
        fillRow(screenRows, attribute_);
    }
    row_ = 1;
    column_ = 1;
}

void TextScreen::setColors(int foreground, int background) {
    if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
        stopWithError(failure::illegalFunctionCall);
    }
    foreground_ = foreground;
    background_ = background;
    // Foregrounds from 16 blink and backgrounds wrap at 8: colours 20 and 9 give 16 * 1 + 4 + 128
    // = 148.
    attribute_ = attributeOf(foreground_, background_);
}

void TextScreen::setColors(int foreground) {
    setColors(foreground, background_);
}

void TextScreen::moveCursor(int row, int column) {
    if (row < 1 || row > screenRows || column < 1 || column > screenColumns) {
        stopWithError(failure::illegalFunctionCall);
    }
    // Placing the cursor on the bottom row while the key labels stand there
    // would otherwise end the program; the labels give way instead.
    if (row == screenRows && keyLabelsShown_) toggleKeyLabels();
    row_ = row;
    column_ = column;
    // Every move hides the cursor, so a caller that wants it visible sets the shape afterwards.
    cursorShape_ = CursorShape::hidden;
}

void TextScreen::putText(std::string_view text) {
    // A text too long for the rest of the row starts on the next one, unless it already starts in
    // column 1. From column 75, six characters fit (81 - 75) and seven break first.
    if (static_cast<int>(text.size()) > pendingWrapColumn - column_ && column_ != 1) lineBreak();
    for (char c : text) putChar(static_cast<std::uint8_t>(c));
}

void TextScreen::putChar(std::uint8_t code) {
    // The wrap waits until here, so a line that fills column 80 and then breaks moves down one
    // row, not two.
    if (column_ == pendingWrapColumn) lineBreak();
    cells_[index(row_, column_)] = Cell{code, attribute_};
    ++column_;
}

void TextScreen::lineBreak() {
    column_ = 1;
    // A break on row 25 also ends on row 24 and leaves the bottom row's cells as they are.
    if (row_ < scrollRows) {
        ++row_;
    } else {
        scrollArea();
        row_ = scrollRows;
    }
}

void TextScreen::putLine(std::string_view text) {
    putText(text);
    lineBreak();
}

std::string TextScreen::repeatChar(int count, int code) {
    if (count < 0 || code < 0 || code > 255) stopWithError(failure::illegalFunctionCall);
    return std::string(static_cast<std::size_t>(count), static_cast<char>(code));
}

void TextScreen::drawKeyLabels() {
    fillRow(screenRows, attribute_);
    for (int label = 1; label <= 10; ++label) {
        const std::string number = std::to_string(label);
        // Labels start eight columns apart: label 10 takes columns 73 (1 + 8 * 9) and 74.
        int column = 1 + 8 * (label - 1);
        for (char digit : number) {
            cells_[index(screenRows, column++)] =
                Cell{static_cast<std::uint8_t>(digit), attribute_};
        }
    }
}

void TextScreen::toggleKeyLabels() {
    keyLabelsShown_ = !keyLabelsShown_;
    if (keyLabelsShown_) {
        drawKeyLabels();
    } else {
        fillRow(screenRows, attribute_);
    }
}

void TextScreen::endProgram() {
    if (keyLabelsShown_) toggleKeyLabels();
    cursorShape_ = CursorShape::terminalOwn;
}

// From row 1, column 1 there is no cell to go back to, so the cursor stays.
void TextScreen::stepBack() {
    if (column_ > 1) {
        column_ = column_ == pendingWrapColumn ? screenColumns : column_ - 1;
    } else if (row_ > 1) {
        --row_;
        column_ = screenColumns;
    }
}

void TextScreen::scrollArea() {
    for (int row = 1; row < scrollRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            // Working downwards, each row is copied up before it is overwritten itself.
            cells_[index(row, column)] = cells_[index(row + 1, column)];
        }
    }
    fillRow(scrollRows, attribute_);
}

void TextScreen::scrollWholeScreen() {
    for (int row = 1; row < screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            cells_[index(row, column)] = cells_[index(row + 1, column)];
        }
    }
    // The new bottom row keeps the colours of the row that scrolled away from it.
    for (int column = 1; column <= screenColumns; ++column) {
        cells_[index(screenRows, column)].ch = ' ';
    }
}

void TextScreen::typeKeepingColors(std::uint8_t code) {
    cells_[index(row_, column_)].ch = code;
}

void TextScreen::placeCursor(int row, int column) {
    assert(row >= 1 && row <= screenRows && column >= 1 && column <= pendingWrapColumn);
    row_ = row;
    column_ = column;
}

std::string TextScreen::rowText(int row) const {
    std::string text(screenColumns, ' ');
    for (int column = 1; column <= screenColumns; ++column) {
        text[column - 1] = static_cast<char>(cell(row, column).ch);
    }
    return text;
}

}  // namespace tasvenko
