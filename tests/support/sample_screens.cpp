#include "support/sample_screens.hpp"

#include "core/io/console.hpp"
#include "core/io/null_display.hpp"
#include "shell/main_menu.hpp"
#include "support/run_until_stop.hpp"
#include "support/scripted_console.hpp"

namespace tasvenko::testing {

void drawSampleMainMenu(TextScreen& screen) {
    // No key ever comes, so the menu's entry ends at once with a stop, leaving
    // the menu drawn and the cursor waiting in its box.
    ScriptedKeys keys;
    NullDisplay display;
    Console console(keys, display);
    runUntilStop([&] { MainMenu(console); });
    screen = console.screen;
    screen.setCursorShape(CursorShape::underline);
}

}  // namespace tasvenko::testing
