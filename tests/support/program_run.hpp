#pragma once
// The whole program on a scripted console: run to its end as every platform
// runs it, or only until a stop, to look at the screen the stop found.

#include <string>
#include <string_view>

#include "core/text/program_stop.hpp"
#include "shell/main_loop.hpp"
#include "shell/run_program.hpp"
#include "support/run_until_stop.hpp"
#include "support/scripted_console.hpp"

namespace tasvenko::testing {

struct ProgramRun {
    explicit ProgramRun(std::string_view typed, ConsoleStreams streams = {})
        : scripted(typed, streams) {}

    // Runs until the exit or a stop; the screen is left as the stop found it.
    void runUntilStop() {
        stop = testing::runUntilStop([this] { MainLoop(console()); });
    }
    // The stop it ended with, for the end sequence.
    ProgramStop stopCaught() const {
        return stop == breakText ? ProgramStop{"", true} : ProgramStop{stop, false};
    }

    // Runs as every platform runs it and gives the exit status.
    int runToEnd() { return runProgram(console()); }

    Console& console() { return scripted.console; }
    const TextScreen& screen() { return scripted.console.screen; }
    std::string location() { return locationText(scripted.console.location); }

    ScriptedConsole scripted;
    std::string stop;  // the stop's text, "" when the main loop returned
};

}  // namespace tasvenko::testing
