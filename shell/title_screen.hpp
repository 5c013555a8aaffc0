#pragma once

#include "core/io/console.hpp"

namespace tasvenko {

// The suite's band, the program's name in a framed box, a framed description
// and the prompt on the bottom row; returns once an entry is made there (its
// text is thrown away). Expects a screen just cleared in 1 on 3 and leaves the
// colours 15 on 1 in force.
void TitleScreen(Console& console);

}  // namespace tasvenko
