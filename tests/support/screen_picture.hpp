#pragma once
// Screens as reviewable text, for comparisons with hand-written expectations:
// the characters one line per row, each row ended by '|' so that trailing
// blanks show, and each row's colours as runs ("1F*80", "31*9 70*45 31*26").
// The same pictures are made of the screen model and of what a terminal shows
// (support/pty/terminal_pictures.hpp).
// Code page 437 box codes are drawn as ASCII look-alikes: 205 '=', 186 'H',
// 201 '<', 187 '>', 200 '[', 188 ']'; other codes above 126 and below 32 as '?'.
// A terminal's colours that are no PC colours (its defaults) show as "??".

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/screen/text_screen.hpp"
#include "support/pty/vterm_screen.hpp"

namespace tasvenko::testing {

char pictureChar(std::uint8_t code);

// A cell as the pictures show it: its code, and its attribute or -1 for
// colours that are no PC colours. The pictures of any screen are made from
// the cells it shows.
struct PictureCell {
    std::uint8_t code;
    int attr;
};
using CellAt = std::function<PictureCell(int row, int column)>;
std::string textPicture(const CellAt& cellAt);
std::string colourRuns(const CellAt& cellAt, int row);
std::string colourPicture(const CellAt& cellAt);

std::string textPicture(const TextScreen& screen);
std::string colourRuns(const TextScreen& screen, int row);
std::string colourPicture(const TextScreen& screen);  // the runs of every row

// Expected screens are written as 25 lines of 80 characters followed by '|'.
std::string joinRows(const std::vector<std::string>& rows);

}  // namespace tasvenko::testing
