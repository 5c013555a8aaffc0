#pragma once
// The fixed sequences a terminal gets when the program takes it over and when
// it gives it back. Constants, so that a signal handler may write them.

#include <string_view>

namespace tasvenko {

// Autowrap off (the bottom-right cell never scrolls), cursor hidden.
inline constexpr std::string_view takeOverSequence = "\x1b[?7l\x1b[?25l";
// On every way out: the terminal's own cursor shape, cursor visible, colours
// reset, autowrap on.
inline constexpr std::string_view restoreSequence = "\x1b[0 q\x1b[?25h\x1b[0m\x1b[?7h";

}  // namespace tasvenko
