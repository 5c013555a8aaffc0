/*
 * Turns a libvterm screen into the text and colour pictures used for the expected screens and
 * compares the two. cellsOf adapts the screen to the cell reader that the shared picture functions
 * take. `shows` gives a plain answer, while expectShows reports each difference to the test.
 */
#include "support/pty/terminal_pictures.hpp"

#include <gtest/gtest.h>

#include "core/text/cp437.hpp"

namespace tasvenko::testing {
namespace {

// The returned reader holds a reference, so the screen must outlive it.
CellAt cellsOf(const VtermScreen& screen) {
    return [&screen](int row, int column) {
        const VtermCell cell = screen.cell(row, column);
        const std::uint8_t code =
            cell.character == U' ' ? ' ' : unicodeToCp437(cell.character).value_or('?');
        // Colours combine as in a PC attribute byte: foreground 14 on background 1 gives 30,
        // blinking 158. Anything outside that range becomes -1.
        const bool pcColours = cell.foreground >= 0 && cell.background >= 0 && cell.background <= 7;
        return PictureCell{
            code, pcColours ? 16 * cell.background + cell.foreground + (cell.blink ? 128 : 0) : -1};
    };
}

std::string masked(std::string picture, const std::vector<MaskedCells>& cells) {
    for (const MaskedCells& m : cells) {
        // A picture row takes 82 characters, so row 2, column 5 starts at offset 86. Equal counts
        // keep the length, and later offsets stay right.
        picture.replace(static_cast<std::size_t>((m.row - 1) * 82 + m.column - 1),
                        static_cast<std::size_t>(m.count), static_cast<std::size_t>(m.count), '.');
    }
    return picture;
}

}  // namespace

std::string textPicture(const VtermScreen& screen) {
    return textPicture(cellsOf(screen));
}
std::string colourRuns(const VtermScreen& screen, int row) {
    return colourRuns(cellsOf(screen), row);
}
std::string colourPicture(const VtermScreen& screen) {
    return colourPicture(cellsOf(screen));
}

bool shows(const VtermScreen& screen, const ExpectedScreen& expected,
           const std::vector<MaskedCells>& maskedCells) {
    return masked(textPicture(screen), maskedCells) == masked(expected.picture(), maskedCells) &&
           colourPicture(screen) == expected.colourPicture() && screen.cursorVisible() &&
           screen.cursorRow() == expected.cursorRow &&
           screen.cursorColumn() == expected.cursorColumn;
}

void expectShows(const VtermScreen& screen, const ExpectedScreen& expected,
                 const std::vector<MaskedCells>& maskedCells) {
    // ASSERT leaves the function at once, so an expected screen without 25 rows is not compared.
    ASSERT_EQ(expected.rows.size(), 25u);
    ASSERT_EQ(expected.colours.size(), 25u);
    EXPECT_EQ(masked(textPicture(screen), maskedCells), masked(expected.picture(), maskedCells));
    EXPECT_EQ(colourPicture(screen), expected.colourPicture());
    EXPECT_TRUE(screen.cursorVisible());
    EXPECT_EQ(screen.cursorRow(), expected.cursorRow);
    EXPECT_EQ(screen.cursorColumn(), expected.cursorColumn);
}

}  // namespace tasvenko::testing
