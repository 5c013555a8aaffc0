/*
 * Paints the main menu into the console's screen in layers, then hands back the line typed into
 * its entry box. Later layers cover earlier ones and the drawing helpers use the colours set last,
 * so the order of the calls and the colour changes between them belong together. The typed text is
 * not checked here: MainLoop parses it and decides what it selects.
 */
#include "shell/main_menu.hpp"

#include <array>
#include <string_view>

#include "calc/screen_texts.hpp"
#include "core/editor/read_line.hpp"
#include "core/screen/put_line_at.hpp"
#include "shell/box_drawing.hpp"

namespace tasvenko {

namespace {

constexpr int menuWidth = 60;  // the grey panel: columns 10 to 69
constexpr int panelColumn = 10;
constexpr int boxWidth = 58;  // the frame's inside: columns 11 to 68
constexpr int boxColumn = 11;
constexpr int rightFrame = 69;
constexpr int rightShadow = 70;  // columns 70 and 71
constexpr int bottomShadow = 11;
// 11 + 61 - 1 = 71, the second column of the right shadow, so the two strips meet in the corner.
constexpr int bottomShadowWidth = 61;  // columns 11 to 71
constexpr int firstMenuRow = 9;
constexpr int selectionRow = 20;
constexpr int entryBoxColumn = 43;  // columns 43 to 46; the entry starts one inside
constexpr int entryColumn = 44;

constexpr std::string_view bottomLine =
    "                 Make a selection from the MAIN MENU then <ENTER>.              ";
constexpr std::string_view title = "                         MAIN MENU                        ";
constexpr std::array<std::string_view, 10> menuLines = {
    " (1) Find POWER when CURRENT and VOLTAGE is known(DC only). ",
    " (2) Find POWER when CURRENT and RESISTANCE is known.       ",
    " (3) Find POWER when VOLTAGE and RESISTANCE is known.       ",
    " (4) Find CURRENT when POWER and VOLTAGE is known.          ",
    " (5) Find CURRENT when POWER and RESISTANCE is known.       ",
    " (6) Find VOLTAGE when POWER and CURRENT is known.          ",
    " (7) Find VOLTAGE when POWER and RESISTANCE is known.       ",
    " (8) Find WATTHOURS when POWER and TIME is known.           ",
    " (9) Find POWER when WATTHOURS and TIME is known.           ",
    " (10) Exit this program.                                    ",
};
constexpr std::string_view selectionLine =
    "                    Selection is                            ";
constexpr std::string_view panelBlanks =
    "                                                            ";
constexpr std::string_view shadowBlanks = "  ";
constexpr std::string_view bottomShadowBlanks =
    "                                                             ";
constexpr std::string_view entryBox = "    ";

// Evaluated at compile time by the static_assert below. A menu line of 61 characters, starting in
// column 10, would reach column 70 and write into the shadow.
constexpr bool allOfWidth(const std::array<std::string_view, 10>& lines, std::size_t width) {
    for (std::string_view line : lines) {
        if (line.size() != width) return false;
    }
    return true;
}

static_assert(bottomLine.size() == screenColumns);
static_assert(title.size() == boxWidth);
static_assert(allOfWidth(menuLines, menuWidth));
static_assert(selectionLine.size() == menuWidth);
static_assert(panelBlanks.size() == menuWidth);
static_assert(bottomShadowBlanks.size() == bottomShadowWidth);

// The edges run from column 11 to 68 while corners and sides stand in 10 and 69, so the
// 58-character title fits between the sides without overwriting them.
void drawTitleBox(TextScreen& screen) {
    putRepeatedAt(screen, 5, boxColumn, boxWidth, box::horizontal);
    putRepeatedAt(screen, 5, panelColumn, 1, box::topLeft);
    putRepeatedAt(screen, 5, rightFrame, 1, box::topRight);
    putRepeatedAt(screen, 6, panelColumn, 1, box::vertical);
    putRepeatedAt(screen, 6, rightFrame, 1, box::vertical);
    putLineAt(screen, 6, boxColumn, title);
    putRepeatedAt(screen, 7, boxColumn, boxWidth, box::horizontal);
    putRepeatedAt(screen, 7, panelColumn, 1, box::bottomLeft);
    putRepeatedAt(screen, 7, rightFrame, 1, box::bottomRight);
}

void drawShadow(TextScreen& screen) {
    // Starts one row below the box's top edge and ends level with the panel's last row; the bottom
    // strip follows one row lower, so the shadow falls down and to the right.
    for (int row = 6; row <= 21; ++row) putLineAt(screen, row, rightShadow, shadowBlanks);
    putLineAt(screen, 22, bottomShadow, bottomShadowBlanks);
}

}  // namespace

Text MainMenu(Console& console) {
    TextScreen& screen = console.screen;
    screen.setColors(0, 3);
    screen.clearScreen();
    screen.setColors(15, 1);
    putLineAt(screen, 2, 1, programHeader);
    // Its line break on row 25 scrolls the header up to row 1 and turns row 24
    // blue; everything after it stays where it is written.
    putLineAt(screen, 25, 1, bottomLine);
    screen.setColors(14, 9);
    drawTitleBox(screen);
    screen.setColors(0, 7);
    for (int row = 8; row <= 21; ++row) putLineAt(screen, row, panelColumn, panelBlanks);
    screen.setColors(0, 0);
    drawShadow(screen);
    // The shadow left black on black in force, in which the entries could not be read.
    screen.setColors(0, 7);
    for (int line = 0; line < 10; ++line) {
        putLineAt(screen, firstMenuRow + line, panelColumn, menuLines[line]);
    }
    putLineAt(screen, selectionRow, panelColumn, selectionLine);
    screen.setColors(15, 1);
    // Must follow the selection line, whose 60 characters cover columns 43 to 46 as well.
    putLineAt(screen, selectionRow, entryBoxColumn, entryBox);
    screen.moveCursor(selectionRow, entryColumn);
    return readLine(console, "");
}

}  // namespace tasvenko
