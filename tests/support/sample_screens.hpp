#pragma once
// A typical screen for the renderer's tests and its cost measurement: the real
// main menu as it stands while its entry waits for a key (a cyan screen, the
// header and bottom line, the framed title box, the grey panel with its ten
// lines, the black shadows and the entry box with the cursor in it).

#include <utility>

#include "console/console.hpp"
#include "console/error_stop.hpp"
#include "shell/main_menu.hpp"

namespace tasvenko::testing {

inline void drawSampleMainMenu(TextScreen& screen) {
    // No key ever comes, so the menu's entry ends at once with a stop, leaving
    // the menu drawn and the cursor waiting in its box.
    struct NoKeys : KeySource {
        Key readKey() override { return Key::of(KeyCode::endOfInput); }
        bool keyWaiting() override { return false; }
        void discardTypeAhead() override {}
    } keys;
    struct NoDisplay : Display {
        void present(const TextScreen&) override {}
        void bell() override {}
    } display;
    Console console(keys, display);
    try {
        MainMenu(console);
    } catch (const ProgramStop&) {
    }
    auto beepHook = std::move(screen.onBeep);
    screen = console.screen;
    screen.onBeep = std::move(beepHook);
    screen.setCursorShape(CursorShape::underline);
}

}  // namespace tasvenko::testing
