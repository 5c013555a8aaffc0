#pragma once
// The same key script run in-process on a scripted console: the main loop as
// the program runs it, without a terminal. A script that stops in an entry
// leaves the program waiting there: the frame it showed while waiting is the
// one to compare with the terminal.

#include <string>

#include "core/io/console.hpp"
#include "support/key_script.hpp"

namespace tasvenko::testing {

struct HeadlessFrame {
    TextScreen shown;    // the last frame sent
    bool ended = false;  // the main loop returned (the exit entry)
    std::string stop;    // the stop's message otherwise ("Input past end of file" while waiting)
};

HeadlessFrame runHeadless(const KeyScript& script, std::size_t keyCount);

// The script run to the program's end as every platform runs it (the key
// prompt's pause takes no time), so the frame is the last the program shows.
struct HeadlessEnd {
    TextScreen shown;
    int status = 0;
    std::string standardOutput;  // what went to a redirected standard output
};

HeadlessEnd runHeadlessToEnd(const KeyScript& script, std::size_t keyCount,
                             ConsoleStreams streams = {});

}  // namespace tasvenko::testing
