// The program in the Windows console, on the system's own calls.
#include "platform/windows/win32_console_api.hpp"
#include "platform/windows/windows_program.hpp"

int main() {
    tasvenko::Win32ConsoleApi api;
    return tasvenko::runWindowsProgram(api);
}
