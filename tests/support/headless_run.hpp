#pragma once
// The same key script run in-process on a scripted console: the main loop as
// the program runs it, without a terminal. A script that stops in an entry
// leaves the program waiting there: the frame it showed while waiting is the
// one to compare with the terminal.

#include <string>

#include "console/error_stop.hpp"
#include "shell/main_loop.hpp"
#include "support/key_script.hpp"
#include "support/scripted_console.hpp"

namespace tasvenko::testing {

struct HeadlessFrame {
    TextScreen shown;   // the last frame sent
    bool ended = false; // the main loop returned (the exit entry)
    std::string stop;   // the stop's message otherwise ("Input past end of file" while waiting)
    int bells = 0;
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
    frame.bells = scripted.display.bells;
    return frame;
}

}  // namespace tasvenko::testing
