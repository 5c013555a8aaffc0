#pragma once
// The whole program on a scripted console: the main loop run as main runs it,
// with the end sequence after a stop (without its pause).

#include <optional>
#include <string_view>

#include "console/error_stop.hpp"
#include "shell/main_loop.hpp"
#include "support/scripted_console.hpp"

namespace tasvenko::testing {

struct ProgramRun {
    explicit ProgramRun(std::string_view typed, ConsoleStreams streams = {})
        : scripted(typed, streams) {}

    // Runs until the exit or a stop; the screen is left as the stop found it.
    void runUntilStop() {
        try {
            MainLoop(console());
        } catch (const ProgramStop& caught) {
            stop = caught;
        }
    }

    // Runs as the program does and gives its exit status.
    int runToEnd() {
        runUntilStop();
        if (!stop) return 0;
        return runEndSequence(console(), *stop, std::chrono::milliseconds{0});
    }

    Console& console() { return scripted.console; }
    const TextScreen& screen() { return scripted.console.screen; }
    std::string location() { return locationText(scripted.console.location); }

    ScriptedConsole scripted;
    std::optional<ProgramStop> stop;
};

}  // namespace tasvenko::testing
