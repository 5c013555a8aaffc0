#pragma once
// The run-time stop. A failure is never returned to a caller: stopWithError and
// stopOnBreak raise a ProgramStop, which only main catches. It then runs the end
// sequence (failure line, key prompt, end of the program) and returns the status.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace tasvenko {

class Console;

// Where the failure happened, shown as SSSS:OOOO. The main loop sets it before
// each of its steps, so the same failure at the same place gives the same text.
struct StopLocation {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
};

struct ProgramStop {
    std::string message;  // empty for a break
    bool isBreak = false;
};

[[noreturn]] void stopWithError(std::string_view message);
[[noreturn]] void stopOnBreak();

namespace failure {
inline constexpr std::string_view illegalFunctionCall = "Illegal function call";
inline constexpr std::string_view overflow = "Overflow";
inline constexpr std::string_view outOfMemory = "Out of memory";
inline constexpr std::string_view divisionByZero = "Division by zero";
inline constexpr std::string_view typeMismatch = "Type mismatch";
inline constexpr std::string_view outOfStringSpace = "Out of string space";
inline constexpr std::string_view inputPastEnd = "Input past end of file";
}  // namespace failure

inline constexpr std::string_view moduleName = "TASVENKO";
inline constexpr std::string_view breakText = "*Break*";
inline constexpr std::string_view keyPrompt = "Hit any key to return to system";
inline constexpr int errorExitStatus = 255;
inline constexpr int breakExitStatus = 0;

// The moment between the key prompt and the key wait: long enough that a key
// still held from the failing entry is not taken as the answer (it is discarded
// after the pause), short enough to go unnoticed.
inline constexpr std::chrono::milliseconds keyPromptPause{150};

// What main raises when memory runs out (std::bad_alloc).
ProgramStop outOfMemoryStop();

// "1C3A:04F2": four upper-case hexadecimal digits each.
std::string locationText(StopLocation location);
// "\r\n<message> in module TASVENKO at address SSSS:OOOO\r\n"
std::string failureLine(std::string_view message, StopLocation location);

// Writes the stop's lines, waits for a key when standard input and output are
// both the console, ends the program's use of the screen (endProgram) and sends
// the last frame. Returns the exit status: 255 after a failure, 0 after a break.
int runEndSequence(Console& console, const ProgramStop& stop,
                   std::chrono::milliseconds pause = keyPromptPause);

}  // namespace tasvenko
