#pragma once
// Whole screens as the user sees them while they wait for an entry, written by
// hand from the screens' drawing tables, and their comparison with the screen
// model or with what a terminal shows. Every platform's tests compare with
// these. Box characters: < ╔  > ╗  [ ╚  ] ╝  = ═  H ║. Colours: 31 blue on
// cyan, 30 black on cyan, 1F white on blue, 1E yellow on blue, 70 black on
// grey, 00 black.

#include <string>
#include <vector>

#include "core/screen/text_screen.hpp"
#include "support/pty/vterm_screen.hpp"
#include "support/screen_picture.hpp"

namespace tasvenko::testing {

struct ExpectedScreen {
    std::vector<std::string> rows;     // 25 rows of 80 characters and '|'
    std::vector<std::string> colours;  // 25 rows of colour runs
    int cursorRow;
    int cursorColumn;

    // In the forms of textPicture and of colourPicture.
    std::string picture() const { return joinRows(rows); }
    std::string colourPicture() const { return joinRows(colours); }
};

inline const std::string blankRow = std::string(80, ' ') + "|";

// The title screen waiting after "continue.".
extern const ExpectedScreen finishedTitleScreen;
// The main menu waiting for its selection.
extern const ExpectedScreen finishedMainMenu;
// Screen 1 with 2 amps and 3 volts: 6 Watts, waiting at the final prompt.
extern const ExpectedScreen powerFromTwoAmpsAndThreeVolts;
// Screen 4 with 1 watt and 4 volts: 250 ma, waiting at the final prompt.
extern const ExpectedScreen currentFromOneWattAndFourVolts;
// Screen 8 with 250 watts for 4 hours: 1 Kilowatthours, waiting at the final prompt.
extern const ExpectedScreen watthoursFrom250WattsFor4Hours;

// Cells whose characters are not compared (their colours are): the program's
// own texts that the screen tables leave open.
struct MaskedCells {
    int row;
    int column;
    int count;
};

// The screen model shows the expected screen: its characters, the colours of
// every row and the cursor.
void expectShows(const TextScreen& screen, const ExpectedScreen& expected);

}  // namespace tasvenko::testing
