#include "support/screen_picture.hpp"

#include <functional>

#include "console/text/cp437.hpp"

namespace tasvenko::testing {
namespace {

// A cell as the pictures show it; attr is -1 for colours that are no PC colours.
struct PictureCell {
    std::uint8_t code;
    int attr;
};
using CellAt = std::function<PictureCell(int row, int column)>;

CellAt cellsOf(const TextScreen& screen) {
    return [&screen](int row, int column) {
        const Cell cell = screen.cell(row, column);
        return PictureCell{cell.ch, cell.attr};
    };
}

CellAt cellsOf(const VtermScreen& screen) {
    return [&screen](int row, int column) {
        const VtermCell cell = screen.cell(row, column);
        const std::uint8_t code =
            cell.character == U' ' ? ' ' : unicodeToCp437(cell.character).value_or('?');
        const bool pcColours = cell.foreground >= 0 && cell.background >= 0 && cell.background <= 7;
        return PictureCell{
            code, pcColours ? 16 * cell.background + cell.foreground + (cell.blink ? 128 : 0) : -1};
    };
}

std::string picture(const CellAt& cellAt) {
    std::string text;
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            text += pictureChar(cellAt(row, column).code);
        }
        text += "|\n";
    }
    return text;
}

std::string runs(const CellAt& cellAt, int row) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text;
    int column = 1;
    while (column <= screenColumns) {
        const int attr = cellAt(row, column).attr;
        const int start = column;
        while (column <= screenColumns && cellAt(row, column).attr == attr) ++column;
        if (start > 1) text += ' ';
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

std::string allRuns(const CellAt& cellAt) {
    std::string text;
    for (int row = 1; row <= screenRows; ++row) text += runs(cellAt, row) + "\n";
    return text;
}

}  // namespace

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
    return picture(cellsOf(screen));
}
std::string textPicture(const VtermScreen& screen) {
    return picture(cellsOf(screen));
}
std::string colourRuns(const TextScreen& screen, int row) {
    return runs(cellsOf(screen), row);
}
std::string colourRuns(const VtermScreen& screen, int row) {
    return runs(cellsOf(screen), row);
}
std::string colourPicture(const TextScreen& screen) {
    return allRuns(cellsOf(screen));
}
std::string colourPicture(const VtermScreen& screen) {
    return allRuns(cellsOf(screen));
}

std::string joinRows(const std::vector<std::string>& rows) {
    std::string joined;
    for (const auto& row : rows) joined += row + "\n";
    return joined;
}

}  // namespace tasvenko::testing
