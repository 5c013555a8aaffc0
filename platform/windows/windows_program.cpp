/*
 * Takes the program from start to exit status: a terminal emulator's pipe on standard input or
 * output ends it at once with status 1, otherwise the platform is built, run and finished.
 */
#include "platform/windows/windows_program.hpp"

#include "platform/windows/file_output.hpp"
#include "platform/windows/terminal_pipe_name.hpp"
#include "platform/windows/windows_platform.hpp"
#include "shell/run_program.hpp"

namespace tasvenko {
namespace {

bool isTerminalEmulatorPipeHandle(ConsoleApi& api, ConsoleHandle handle) {
    return handle && api.fileKind(handle) == FileKind::pipe &&
           isTerminalEmulatorPipe(api.pipeName(handle));
}

}  // namespace

bool runsBehindTerminalEmulatorPipe(ConsoleApi& api) {
    return isTerminalEmulatorPipeHandle(api, api.standardHandle(StandardStream::input)) ||
           isTerminalEmulatorPipeHandle(api, api.standardHandle(StandardStream::output));
}

int runWindowsProgram(ConsoleApi& api) {
    if (runsBehindTerminalEmulatorPipe(api)) {
        writeAllToFile(api, api.standardHandle(StandardStream::error), noConsoleLine);
        return 1;
    }
    WindowsPlatform platform(api);
    const int status = runProgram(platform.console());
    // Not reached if runProgram throws; the platform's destructor then restores the console,
    // without a last frame.
    platform.finish();
    return status;
}

}  // namespace tasvenko
