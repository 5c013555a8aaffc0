#pragma once

#include "core/io/console.hpp"
#include "core/text/text.hpp"

namespace tasvenko {

// Draws the main menu from a cleared cyan screen and returns the selection as
// typed into its entry box. Leaves the colours 15 on 1 in force.
Text MainMenu(Console& console);

}  // namespace tasvenko
