#pragma once
// A typical screen drawn by hand, step by step from the main menu's drawing
// table, for the renderer's tests and its cost measurement: a cyan screen, the
// header and bottom line, the framed title box, the grey panel with its ten
// lines, the black shadows and the entry box with the cursor waiting in it.

#include <array>

#include "console/text_screen.hpp"

namespace tasvenko::testing {

inline void drawSampleMainMenu(TextScreen& screen) {
    auto lineAt = [&screen](int row, int column, std::string_view text) {
        screen.moveCursor(row, column);
        screen.putLine(text);
    };
    screen.setColors(0, 3);
    screen.clearScreen();
    screen.setColors(15, 1);
    lineAt(2, 1,
           "                            VURN - MERIDANTHOSCOPIX                             ");
    lineAt(25, 1,
           "                 Make a selection from the MAIN MENU then <ENTER>.              ");
    screen.setColors(14, 9);
    lineAt(5, 11, TextScreen::repeatChar(58, 205));
    lineAt(5, 10, TextScreen::repeatChar(1, 201));
    lineAt(5, 69, TextScreen::repeatChar(1, 187));
    lineAt(6, 10, TextScreen::repeatChar(1, 186));
    lineAt(6, 69, TextScreen::repeatChar(1, 186));
    lineAt(6, 11, "                         MAIN MENU                        ");
    lineAt(7, 11, TextScreen::repeatChar(58, 205));
    lineAt(7, 10, TextScreen::repeatChar(1, 200));
    lineAt(7, 69, TextScreen::repeatChar(1, 188));
    screen.setColors(0, 7);
    for (int row = 8; row <= 21; ++row) lineAt(row, 10, std::string(60, ' '));
    screen.setColors(0, 0);
    for (int row = 6; row <= 21; ++row) lineAt(row, 70, "  ");
    lineAt(22, 11, std::string(61, ' '));
    screen.setColors(0, 7);
    static constexpr std::array<std::string_view, 10> menuLines = {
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
    for (int i = 0; i < 10; ++i) lineAt(9 + i, 10, menuLines[static_cast<std::size_t>(i)]);
    lineAt(20, 10, "                    Selection is                            ");
    screen.setColors(15, 1);
    lineAt(20, 43, "    ");
    // Line entry then waits in the box with the overwrite cursor.
    screen.moveCursor(20, 44);
    screen.setCursorShape(CursorShape::underline);
}

}  // namespace tasvenko::testing
