// The program on a POSIX terminal: the platform read once and built into a
// console, the program run on it, the terminal given back.
#include "platform/posix/posix_platform.hpp"
#include "shell/run_program.hpp"

int main() {
    tasvenko::PosixPlatform platform;
    const int status = tasvenko::runProgram(platform.console());
    platform.finish();
    return status;
}
