#pragma once

#include "core/io/console.hpp"

namespace tasvenko {

// The program: start-up, the title screen once, then the main menu and what
// its selection names, pass after pass, until the exit entry. Returns after
// the exit has ended the program's use of the screen; a run-time stop leaves
// it as a ProgramStop.
void MainLoop(Console& console);

}  // namespace tasvenko
