/*
 * Turns a screen into text a test can compare, once as characters and once as runs of colour. The
 * loops ask a function for the code and attribute at a row and column, both counted from 1, so
 * they serve any source of cells. The TextScreen overloads wrap the screen in such a function and
 * pass it on.
 */
#include "support/screen_picture.hpp"

namespace tasvenko::testing {
namespace {

// The function returned keeps a reference, so the screen must outlive it; the overloads below use
// it within one call.
CellAt cellsOf(const TextScreen& screen) {
    return [&screen](int row, int column) {
        const Cell cell = screen.cell(row, column);
        return PictureCell{cell.ch, cell.attr};
    };
}

}  // namespace

std::string textPicture(const CellAt& cellAt) {
    std::string text;
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            text += pictureChar(cellAt(row, column).code);
        }
        text += "|\n";
    }
    return text;
}

std::string colourRuns(const CellAt& cellAt, int row) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text;
    int column = 1;
    while (column <= screenColumns) {
        const int attr = cellAt(row, column).attr;
        // The scan below starts on the cell attr came from, so a run is at least one cell long and
        // the outer loop moves on.
        const int start = column;
        while (column <= screenColumns && cellAt(row, column).attr == attr) ++column;
        if (start > 1) text += ' ';
        // Tested before the digits are looked up, since -1 would index outside the table.
        if (attr < 0) {
            text += "??";
        } else {
            text += hex[attr >> 4];
            text += hex[attr & 15];
        }
        text += '*' + std::to_string(column - start);
    }
    return text;
}

std::string colourPicture(const CellAt& cellAt) {
    std::string text;
    for (int row = 1; row <= screenRows; ++row) text += colourRuns(cellAt, row) + "\n";
    return text;
}

char pictureChar(std::uint8_t code) {
    switch (code) {
        case 205: return '=';
        case 186: return 'H';
        case 201: return '<';
        case 187: return '>';
        case 200: return '[';
        case 188: return ']';
        default: return code >= 32 && code < 127 ? static_cast<char>(code) : '?';
    }
}

std::string textPicture(const TextScreen& screen) {
    return textPicture(cellsOf(screen));
}
std::string colourRuns(const TextScreen& screen, int row) {
    return colourRuns(cellsOf(screen), row);
}
std::string colourPicture(const TextScreen& screen) {
    return colourPicture(cellsOf(screen));
}

std::string joinRows(const std::vector<std::string>& rows) {
    std::string joined;
    for (const auto& row : rows) joined += row + "\n";
    return joined;
}

}  // namespace tasvenko::testing
