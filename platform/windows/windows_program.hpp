#pragma once
// The Windows program from its start to its exit status, on the system the
// ConsoleApi gives: the check that there is a console to draw on, the
// platform built, the program run on it, the console given back.

#include <string_view>

#include "platform/windows/console_api.hpp"

namespace tasvenko {

// The one line written to standard error when standard input or output is a
// Cygwin or MSYS2 terminal's pipe, which has no console for the program.
inline constexpr std::string_view noConsoleLine =
    "tasvenko needs a Windows console: start it as \"winpty tasvenko\" here, or in "
    "Windows Terminal or a console window\r\n";

// The exit status.
int runWindowsProgram(ConsoleApi& api);

// Standard input or output is a terminal emulator's pipe (terminal_pipe_name.hpp).
bool runsBehindTerminalEmulatorPipe(ConsoleApi& api);

}  // namespace tasvenko
