/*
 * Draws the title screen over the background the caller cleared, then waits for an entry. What is
 * drawn before the bottom line is placed one row lower than it ends up, because writing that line
 * scrolls the screen: the band goes from row 2 to 1, the name box from rows 5 to 8 up to 4 to 7.
 * The helpers set no colours themselves and rely on those set before each call.
 */
#include "shell/title_screen.hpp"

#include <array>
#include <string_view>

#include "core/editor/read_line.hpp"
#include "core/screen/put_line_at.hpp"
#include "shell/box_drawing.hpp"

namespace tasvenko {

namespace {

constexpr int boxWidth = 41;   // the interior of both boxes: columns 21 to 61
constexpr int leftFrame = 20;  // frame columns
constexpr int rightFrame = 62;
constexpr int interior = 21;
constexpr int rightShadow = 63;  // columns 63 and 64
constexpr int bottomShadow = 22;
// 22 + 43 - 1 = 64, the second column of the right shadow, so the strips meet in the corner.
constexpr int bottomShadowWidth = 43;  // columns 22 to 64

constexpr std::string_view suiteBand =
    "                         TARNOVELQUISTHAMBERLODRIXWENTAPO                       ";
constexpr std::string_view programName = "            MERIDANTHOSCOPIX             ";
constexpr std::string_view programSubtitle = "       Power relations calculator        ";
constexpr std::array<std::string_view, 4> description = {
    "         This program calculates power,  ",
    " current, voltage, or watthours provided ",
    " two of the fore mentioned values are    ",
    " known.                                  ",
};
constexpr std::string_view bottomLine =
    "                            Press <ENTER> to continue.                          ";
constexpr std::string_view shadowBlanks = "  ";
constexpr std::string_view bottomShadowBlanks = "                                           ";
// 28 blanks and the 26 characters of the prompt fill columns 1 to 54.
constexpr int promptColumn = 55;  // just after "continue."

static_assert(suiteBand.size() == screenColumns);
static_assert(bottomLine.size() == screenColumns);
static_assert(programName.size() == boxWidth);
static_assert(programSubtitle.size() == boxWidth);
// 41 characters from column 21 end in 61, just inside the frame at 62. These lines are written
// after their frame, so a 42nd character would overwrite its right side.
static_assert(description[0].size() == boxWidth && description[1].size() == boxWidth &&
              description[2].size() == boxWidth && description[3].size() == boxWidth);
static_assert(bottomShadowBlanks.size() == bottomShadowWidth);

// Rows 6 and 7 already hold the name and subtitle when this runs, so only the frame columns 20 and
// 62 are written there.
void drawNameFrame(TextScreen& screen) {
    putRepeatedAt(screen, 5, interior, boxWidth, box::horizontal);
    putRepeatedAt(screen, 5, leftFrame, 1, box::topLeft);
    putRepeatedAt(screen, 5, rightFrame, 1, box::topRight);
    for (int row = 6; row <= 7; ++row) {
        putRepeatedAt(screen, row, leftFrame, 1, box::vertical);
        putRepeatedAt(screen, row, rightFrame, 1, box::vertical);
    }
    putRepeatedAt(screen, 8, interior, boxWidth, box::horizontal);
    putRepeatedAt(screen, 8, leftFrame, 1, box::bottomLeft);
    putRepeatedAt(screen, 8, rightFrame, 1, box::bottomRight);
}

// The description box's frame; its interior is written after the shadows.
void drawDescriptionFrame(TextScreen& screen) {
    putRepeatedAt(screen, 11, interior, boxWidth, box::horizontal);
    putRepeatedAt(screen, 11, leftFrame, 1, box::topLeft);
    putRepeatedAt(screen, 11, rightFrame, 1, box::topRight);
    for (int row = 12; row <= 15; ++row) {
        putRepeatedAt(screen, row, leftFrame, 1, box::vertical);
        putRepeatedAt(screen, row, rightFrame, 1, box::vertical);
    }
    putRepeatedAt(screen, 16, leftFrame, 1, box::bottomLeft);
    putRepeatedAt(screen, 16, rightFrame, 1, box::bottomRight);
    putRepeatedAt(screen, 16, interior, boxWidth, box::horizontal);
}

// Each shadow begins one row below its box's top edge and closes with a strip under the bottom
// edge: the name box spans rows 5 to 8, giving 6 to 8 and then 9; the description box spans 11 to
// 16, giving 12 to 16 and then 17.
void drawShadows(TextScreen& screen) {
    for (int row = 6; row <= 8; ++row) putLineAt(screen, row, rightShadow, shadowBlanks);
    putLineAt(screen, 9, bottomShadow, bottomShadowBlanks);
    for (int row = 12; row <= 16; ++row) putLineAt(screen, row, rightShadow, shadowBlanks);
    putLineAt(screen, 17, bottomShadow, bottomShadowBlanks);
}

}  // namespace

void TitleScreen(Console& console) {
    TextScreen& screen = console.screen;
    screen.setColors(15, 1);
    putLineAt(screen, 2, 1, suiteBand);
    putLineAt(screen, 6, interior, programName);
    putLineAt(screen, 7, interior, programSubtitle);
    screen.setColors(14, 9);
    drawNameFrame(screen);
    drawDescriptionFrame(screen);
    screen.setColors(0, 0);
    drawShadows(screen);
    // Needed again after the black on black of the shadows; it stays in force for the bottom line
    // and the entry.
    screen.setColors(15, 1);
    for (int line = 0; line < 4; ++line) putLineAt(screen, 12 + line, interior, description[line]);
    // Its line break on row 25 moves everything drawn so far one row up.
    putLineAt(screen, 25, 1, bottomLine);
    screen.moveCursor(25, promptColumn);
    readLine(console, "");
}

}  // namespace tasvenko
