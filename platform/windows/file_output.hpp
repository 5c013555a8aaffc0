#pragma once
// Writing to standard output or error when it is a file or a pipe.

#include <string_view>

#include "platform/windows/console_api.hpp"

namespace tasvenko {

// Writes everything, through partial writes; a reader that has gone is no
// failure of the program's own.
void writeAllToFile(ConsoleApi& api, ConsoleHandle file, std::string_view text);

}  // namespace tasvenko
