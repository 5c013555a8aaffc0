// The whole program on any redirected standard input: it must end through one of
// its own ways out (the exit, a stop, a break) with status 0 or 255, never crash,
// hang or leave the screen model invalid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "core/io/null_display.hpp"
#include "shell/run_program.hpp"
#include "support/scripted_console.hpp"

using namespace tasvenko;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses whether standard output is the screen or a file.
    const bool outputIsConsole = (data[0] & 1) != 0;
    // Redirected standard input: each byte a key, then the end of input for ever.
    testing::ScriptedKeys keys(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    NullDisplay display;
    std::ostringstream out;
    Console console(
        keys, display,
        ConsoleStreams{false, outputIsConsole, [&out](std::string_view text) { out << text; }});
    const int status = runProgram(console);
    if (status != 0 && status != 255) std::abort();
    const TextScreen& screen = console.screen;
    if (screen.cursorRow() < 1 || screen.cursorRow() > 25 || screen.cursorColumn() < 1 ||
        screen.cursorColumn() > 81) {
        std::abort();
    }
    if (!outputIsConsole && status == 255 && out.str().rfind("\r\n", 0) != 0) std::abort();
    return 0;
}
