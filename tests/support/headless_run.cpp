/*
 * Both runs queue the first keyCount keys before the program starts, run it in-process and return
 * the last frame its display received.
 */
#include "support/headless_run.hpp"

#include "shell/main_loop.hpp"
#include "shell/run_program.hpp"
#include "support/run_until_stop.hpp"
#include "support/scripted_console.hpp"

namespace tasvenko::testing {

HeadlessFrame runHeadless(const KeyScript& script, std::size_t keyCount) {
    ScriptedConsole scripted;
    // The index is unchecked, so keyCount must not exceed the script's length; 0 runs without
    // keys.
    for (std::size_t i = 0; i < keyCount; ++i) scripted.keys.press(script.keys()[i].key);
    HeadlessFrame frame;
    // A stop skips the assignment after the main loop, so ended stays false.
    frame.stop = runUntilStop([&] {
        MainLoop(scripted.console);
        frame.ended = true;
    });
    frame.shown = scripted.display.last;
    return frame;
}

HeadlessEnd runHeadlessToEnd(const KeyScript& script, std::size_t keyCount,
                             ConsoleStreams streams) {
    ScriptedConsole scripted({}, streams);
    for (std::size_t i = 0; i < keyCount; ++i) scripted.keys.press(script.keys()[i].key);
    HeadlessEnd end;
    end.status = runProgram(scripted.console);
    end.shown = scripted.display.last;
    end.standardOutput = scripted.out.str();
    return end;
}

}  // namespace tasvenko::testing
