#pragma once
// From an edited line to the entry text a caller receives: leading blanks
// skipped, a text in double quotes taken as typed, otherwise the text up to a
// comma with trailing spaces removed. A line with a second item after a comma,
// or with anything but blanks after a closing quote, is refused.

#include <optional>
#include <string_view>

#include "core/text/text.hpp"

namespace tasvenko {

// The entry text, or nothing when the line is refused.
std::optional<Text> entryTextOf(std::string_view line);

}  // namespace tasvenko
