#pragma once

#include "core/io/console.hpp"

namespace tasvenko {

// Tells the user the selection named nothing and waits for an entry, which is
// ignored. Runs in the colours the menu left (15 on 1): a blue screen.
void WrongSelectionNotice(Console& console);

}  // namespace tasvenko
