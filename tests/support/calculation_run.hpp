#pragma once
// Runs one calculation screen on scripted keys. A script that stops short of
// the last Enter leaves the screen waiting for input: the run then ends with
// "Input past end of file", and the screen is as the user would see it there.

#include <string>
#include <string_view>

#include "calc/calculation_screen.hpp"
#include "calc/calculations.hpp"
#include "core/text/program_stop.hpp"
#include "support/run_until_stop.hpp"
#include "support/scripted_console.hpp"

namespace tasvenko::testing {

struct CalculationRun {
    TextScreen screen;
    bool returned = false;  // the screen came back on its own
    std::string stop;       // the stop's message when it did not
    int bells = 0;

    bool waitsForInput() const { return !returned && stop == failure::inputPastEnd; }
    // Characters of one row from a column on.
    std::string text(int row, int column, int width) const {
        return screen.rowText(row).substr(static_cast<std::size_t>(column - 1),
                                          static_cast<std::size_t>(width));
    }
    std::uint8_t attr(int row, int column) const { return screen.cell(row, column).attr; }
};

inline CalculationRun runCalculation(int number, std::string_view typed) {
    ScriptedConsole scripted(typed);
    CalculationRun run;
    run.stop = runUntilStop([&] {
        CalculationScreen(scripted.console, calculationSpec(number));
        run.returned = true;
    });
    run.screen = scripted.console.screen;
    run.bells = scripted.display.bells;
    return run;
}

inline constexpr std::uint8_t grey = 0x70;   // 0 on 7: blocks, labels, messages
inline constexpr std::uint8_t white = 0x1F;  // 15 on 1: boxes, results, bands
inline constexpr std::uint8_t cyan = 0x30;   // 0 on 3: the cleared screen

}  // namespace tasvenko::testing
