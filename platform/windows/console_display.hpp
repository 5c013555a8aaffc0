#pragma once
// ConsoleDisplay: a display on the Windows console, which is also told when
// the console's window has changed (its size, or where it stands in the
// buffer), so that it can draw everything again for the new window.

#include "console/io/console.hpp"

namespace tasvenko {

class ConsoleDisplay : public Display {
  public:
    virtual void windowChanged() = 0;
};

}  // namespace tasvenko
