#include "shell/run_program.hpp"

#include <new>

#include "console/io/end_sequence.hpp"
#include "shell/main_loop.hpp"

namespace tasvenko {

int runProgram(Console& console) {
    try {
        try {
            MainLoop(console);
            return 0;
        } catch (const std::bad_alloc&) {
            stopWithError(failure::outOfMemory);
        }
    } catch (const ProgramStop& stop) {
        return runEndSequence(console, stop);
    }
}

}  // namespace tasvenko
