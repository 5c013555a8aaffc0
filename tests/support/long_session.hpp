#pragma once
// One long session for the end-to-end tests of every platform: the title, a
// refused line, the menu, all nine calculations with a result (with the
// editing keys along the way), a refused value with its retry, the M escape,
// the wrong-selection notice and the exit, with a checkpoint at each screen
// worth comparing.

#include "support/key_script.hpp"

namespace tasvenko::testing {

KeyScript longSession();

}  // namespace tasvenko::testing
