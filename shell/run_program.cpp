/*
 * Runs the main loop to its end and maps how it ended to an exit status.
 */
#include "shell/run_program.hpp"

#include <new>

#include "core/io/end_sequence.hpp"
#include "core/io/forced_end.hpp"
#include "shell/main_loop.hpp"

namespace tasvenko {
namespace {

int runToStop(Console& console) {
    try {
        try {
            MainLoop(console);
            return 0;
        } catch (const std::bad_alloc&) {
            // The stop raised here leaves the inner try, so the outer handler catches it and runs
            // the end sequence as for other stops.
            stopWithError(failure::outOfMemory);
        }
    } catch (const ProgramStop& stop) {
        return runEndSequence(console, stop);
    }
}

}  // namespace

int runProgram(Console& console) {
    try {
        return runToStop(console);
    } catch (const ForcedEnd& end) {
        return end.status;
    }
}

}  // namespace tasvenko
