#pragma once
// The same key script run in-process on a scripted console: the main loop as
// the program runs it, without a terminal. A script that stops in an entry
// leaves the program waiting there: the frame it showed while waiting is the
// one to compare with the terminal.

#include <chrono>
#include <string>

#include "console/text/program_stop.hpp"
#include "shell/main_loop.hpp"
#include "shell/run_program.hpp"
#include "support/key_script.hpp"
#include "support/scripted_console.hpp"

namespace tasvenko::testing {

struct HeadlessFrame {
    TextScreen shown;    // the last frame sent
    bool ended = false;  // the main loop returned (the exit entry)
    std::string stop;    // the stop's message otherwise ("Input past end of file" while waiting)
};

inline HeadlessFrame runHeadless(const KeyScript& script, std::size_t keyCount) {
    ScriptedConsole scripted;
    for (std::size_t i = 0; i < keyCount; ++i) scripted.keys.press(script.keys()[i].key);
    HeadlessFrame frame;
    try {
        MainLoop(scripted.console);
        frame.ended = true;
    } catch (const ProgramStop& stop) {
        frame.stop = stop.isBreak ? std::string(breakText) : stop.message;
    }
    frame.shown = scripted.display.last;
    return frame;
}

// The script run to the program's end as every platform runs it (the key
// prompt's pause takes no time), so the frame is the last the program shows.
struct HeadlessEnd {
    TextScreen shown;
    int status = 0;
    std::string standardOutput;  // what went to a redirected standard output
};

inline HeadlessEnd runHeadlessToEnd(const KeyScript& script, std::size_t keyCount,
                                    ConsoleStreams streams = {}) {
    ScriptedConsole scripted({}, streams);
    for (std::size_t i = 0; i < keyCount; ++i) scripted.keys.press(script.keys()[i].key);
    HeadlessEnd end;
    end.status = runProgram(scripted.console);
    end.shown = scripted.display.last;
    end.standardOutput = scripted.out.str();
    return end;
}

}  // namespace tasvenko::testing
