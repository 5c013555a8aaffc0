/*
 * Replaces the whole screen with a fixed notice and a beep, then holds it there until Enter, as
 * the text readLine returns is dropped.
 */
#include "shell/wrong_selection_notice.hpp"

#include <string_view>

#include "core/editor/read_line.hpp"
#include "core/screen/put_line_at.hpp"

namespace tasvenko {

namespace {

constexpr int textColumn = 18;
constexpr std::string_view notice = "You must select 1-10 from the MAIN MENU.";
constexpr std::string_view prompt = "Press <ENTER> to return to the MAIN MENU.";
static_assert(notice.size() == 40 && prompt.size() == 41);

}  // namespace

void WrongSelectionNotice(Console& console) {
    TextScreen& screen = console.screen;
    screen.clearScreen();
    console.beep();
    screen.setColors(15);
    putLineAt(screen, 11, textColumn, notice);
    // The prompt's 41 characters fill columns 18 to 58, so the echo starts in column 59.
    screen.moveCursor(13, textColumn);
    readLine(console, prompt);
}

}  // namespace tasvenko
