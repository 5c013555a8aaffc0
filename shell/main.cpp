// The program: the platform read once, the main loop, and the one place where a
// run-time stop is caught and turned into the end sequence and the exit status.
#include <new>

#include "console/error_stop.hpp"
#include "console/platform.hpp"
#include "shell/main_loop.hpp"

int main() {
    using namespace tasvenko;
    ProgramPlatform platform;
    Console& console = platform.console();
    int status = 0;
    try {
        try {
            MainLoop(console);
        } catch (const std::bad_alloc&) {
            stopWithError(failure::outOfMemory);
        }
    } catch (const ProgramStop& stop) {
        status = runEndSequence(console, stop);
    }
    platform.finish();
    return status;
}
