#pragma once
// The run-time stop. A failure is never returned to a caller: stopWithError and
// stopOnBreak raise a ProgramStop, which only the run function catches; it then
// runs the end sequence (core/io/end_sequence.hpp) and returns the exit status.
// This is the bottom layer: everything may stop the program, so it needs nothing.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tasvenko {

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

// The messages of every failure the stop knows.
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
inline constexpr int errorExitStatus = 255;
inline constexpr int breakExitStatus = 0;

// "1C3A:04F2": four upper-case hexadecimal digits each.
std::string locationText(StopLocation location);

// "\r\n<message> in module TASVENKO at address SSSS:OOOO\r\n", in storage of
// its own: the stop needs no memory, even when it stops because none is left.
class FailureLine {
  public:
    FailureLine(std::string_view message, StopLocation location) noexcept;
    std::string_view text() const { return {bytes_.data(), size_}; }

  private:
    void append(std::string_view part) noexcept;

    static constexpr std::size_t longestMessage = std::max(
        {failure::illegalFunctionCall.size(), failure::overflow.size(), failure::outOfMemory.size(),
         failure::divisionByZero.size(), failure::typeMismatch.size(),
         failure::outOfStringSpace.size(), failure::inputPastEnd.size()});
    std::array<char, longestMessage + 44> bytes_{};
    std::size_t size_ = 0;
};

inline FailureLine failureLine(std::string_view message, StopLocation location) {
    return FailureLine(message, location);
}

}  // namespace tasvenko
