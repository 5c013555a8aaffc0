#include "shell/main_loop.hpp"

#include <array>
#include <cstdint>

#include "calc/calculation_screen.hpp"
#include "calc/calculations.hpp"
#include "core/number/parse_number.hpp"
#include "shell/main_menu.hpp"
#include "shell/title_screen.hpp"
#include "shell/wrong_selection_notice.hpp"

namespace tasvenko {

namespace {

enum class MenuAction : std::uint8_t { calculation, exitProgram };

struct DispatchRow {
    double selection;
    MenuAction action;
    int calculation;  // the number of its CalculationSpec, for MenuAction::calculation
};

// Searched from the top; the first row whose value equals the selection exactly
// wins. Any other value brings the wrong-selection notice.
constexpr std::array<DispatchRow, 10> dispatchTable = {{
    {1.0, MenuAction::calculation, 1},
    {2.0, MenuAction::calculation, 2},
    {3.0, MenuAction::calculation, 3},
    {4.0, MenuAction::calculation, 4},
    {5.0, MenuAction::calculation, 5},
    {6.0, MenuAction::calculation, 6},
    {7.0, MenuAction::calculation, 7},
    {8.0, MenuAction::calculation, 8},
    {9.0, MenuAction::calculation, 9},
    {10.0, MenuAction::exitProgram, 0},
}};

// The location a stop reports for each step of the loop: the place right after
// the call that failed. Fixed values, so that the same failure at the same
// place always gives the same failure line.
struct StopPlaces {
    StopLocation titleScreen;
    StopLocation mainMenu;
    StopLocation selectionValue;
    std::array<StopLocation, 9> calculationScreen;  // calculation 1 first
    StopLocation wrongSelectionNotice;
};

constexpr std::uint16_t mainLoopSegment = 0x1A2C;
constexpr StopPlaces stopPlaces = {
    {mainLoopSegment, 0x0035},
    {mainLoopSegment, 0x004A},
    {mainLoopSegment, 0x0059},
    {{
        {mainLoopSegment, 0x0082},
        {mainLoopSegment, 0x0095},
        {mainLoopSegment, 0x00A8},
        {mainLoopSegment, 0x00BB},
        {mainLoopSegment, 0x00CE},
        {mainLoopSegment, 0x00E1},
        {mainLoopSegment, 0x00F4},
        {mainLoopSegment, 0x0107},
        {mainLoopSegment, 0x011A},
    }},
    {mainLoopSegment, 0x0131},
};

const DispatchRow* findSelection(double value) {
    for (const DispatchRow& row : dispatchTable) {
        if (row.selection == value) return &row;
    }
    return nullptr;
}

void startUp(Console& console) {
    TextScreen& screen = console.screen;
    screen.clearScreen();
    screen.setColors(1, 3);
    screen.clearScreen();
}

// The colours in force are those the menu's entry box left (15 on 1): the
// program ends on a blue screen.
void exitProgram(Console& console) {
    console.screen.clearScreen();
    console.screen.endProgram();
    console.present();
}

}  // namespace

void MainLoop(Console& console) {
    startUp(console);
    console.location = stopPlaces.titleScreen;
    TitleScreen(console);
    for (;;) {
        // A pass's variables live only in this block: each pass starts afresh.
        console.location = stopPlaces.mainMenu;
        const Text selection = MainMenu(console);
        console.location = stopPlaces.selectionValue;
        const double value = parseNumber(selection);
        const DispatchRow* chosen = findSelection(value);
        if (!chosen) {
            console.location = stopPlaces.wrongSelectionNotice;
            WrongSelectionNotice(console);
        } else if (chosen->action == MenuAction::exitProgram) {
            exitProgram(console);
            return;
        } else {
            console.location = stopPlaces.calculationScreen[chosen->calculation - 1];
            CalculationScreen(console, calculationSpec(chosen->calculation));
        }
    }
}

}  // namespace tasvenko
