// The program on a POSIX terminal: the platform read once and built into a
// console, the program run on it, the terminal given back.
#include <system_error>

#include "platform/posix/posix_platform.hpp"
#include "platform/posix/standard_streams.hpp"
#include "shell/run_program.hpp"

int main() {
    if (!tasvenko::openClosedStandardStreams()) return tasvenko::cannotStartStatus;
    try {
        tasvenko::PosixPlatform platform;
        const int status = tasvenko::runProgram(platform.console());
        platform.finish();
        return status;
    } catch (const std::system_error&) {
        // Thrown only at the start, before the terminal is taken over: the
        // signal pipe could not be made.
        return tasvenko::cannotStartStatus;
    }
}
