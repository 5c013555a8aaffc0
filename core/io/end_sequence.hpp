#pragma once
// The end sequence of a run-time stop: the stop's lines as teletype text, the
// key prompt and its key wait when standard input and output are both the
// console, then the end of the program's use of the screen.

#include <chrono>
#include <string_view>

#include "core/io/console.hpp"
#include "core/text/program_stop.hpp"

namespace tasvenko {

inline constexpr std::string_view keyPrompt = "Hit any key to return to system";

// The moment between the key prompt and the key wait: long enough that a key
// still held from the failing entry is not taken as the answer (it is discarded
// after the pause), short enough to go unnoticed.
inline constexpr std::chrono::milliseconds keyPromptPause{150};

// Writes the stop's lines, waits for a key when standard input and output are
// both the console, ends the program's use of the screen (endProgram) and sends
// the last frame. Returns the exit status: 255 after a failure, 0 after a break.
int runEndSequence(Console& console, const ProgramStop& stop);

}  // namespace tasvenko
