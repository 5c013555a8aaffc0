// The program in the Windows console: the console read once and built into a
// console of the program's own, the program run on it, the console given back.
#include "platform/windows/windows_platform.hpp"
#include "shell/run_program.hpp"

int main() {
    tasvenko::WindowsPlatform platform;
    const int status = tasvenko::runProgram(platform.console());
    platform.finish();
    return status;
}
