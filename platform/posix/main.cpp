// The program on a POSIX terminal: the platform read once and built into a
// console, the program run on it, the terminal given back.
#include <unistd.h>

#include <new>
#include <string_view>
#include <system_error>

#include "core/text/program_stop.hpp"
#include "platform/posix/posix_platform.hpp"
#include "platform/posix/stack_limit.hpp"
#include "platform/posix/standard_streams.hpp"
#include "shell/run_program.hpp"

int main() {
    // First, before the stack is used deeply or anything is opened.
    if (const auto refusal = tasvenko::stackLimitRefusal(tasvenko::currentStackLimit())) {
        tasvenko::writeAll(STDERR_FILENO, *refusal + "\n");
        return tasvenko::cannotStartStatus;
    }
    if (!tasvenko::openClosedStandardStreams()) return tasvenko::cannotStartStatus;
    try {
        tasvenko::PosixPlatform platform;
        const int status = tasvenko::runProgram(platform.console());
        platform.finish();
        return status;
    } catch (const std::system_error& error) {
        // Thrown only at the start, before the terminal is taken over: the
        // signal pipe could not be made (no descriptors left, say).
        tasvenko::writeAll(STDERR_FILENO, "tasvenko: cannot start: ");
        tasvenko::writeAll(STDERR_FILENO, error.what());
        tasvenko::writeAll(STDERR_FILENO, "\n");
        return tasvenko::cannotStartStatus;
    } catch (const std::bad_alloc&) {
        // Out of memory outside the main loop: while the platform was built,
        // or for the last frame. The terminal is given back by now, so the
        // stop's line goes out as plain text.
        tasvenko::writeAll(STDOUT_FILENO,
                           tasvenko::failureLine(tasvenko::failure::outOfMemory, {}).text());
        return tasvenko::errorExitStatus;
    }
}
