#pragma once
// readLine: the one way the program takes input. The prompt is written at the
// cursor, one line is edited in place on the screen, and Enter hands back the
// entry text. A refused line is answered here with "Redo from start" and a new
// entry; Ctrl-C or Break and the end of redirected input stop the program.

#include <string_view>

#include "core/io/console.hpp"
#include "core/text/text.hpp"

namespace tasvenko {

Text readLine(Console& console, std::string_view prompt);

}  // namespace tasvenko
