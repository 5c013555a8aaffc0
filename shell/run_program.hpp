#pragma once
// The one way to run the program on a console, whichever platform built it:
// the main loop, the one place a run-time stop is caught, its end sequence,
// running out of memory turned into the "Out of memory" stop, and the forced
// end (a hung-up terminal, a termination signal) that skips the end sequence.

#include "core/io/console.hpp"

namespace tasvenko {

// Returns the exit status: 0 after the exit entry or a break, 255 after a
// run-time failure, a forced end's own status. The screen is left as the
// program's end leaves it, with its last frame sent (but after a forced end).
int runProgram(Console& console);

}  // namespace tasvenko
