#pragma once
// NullDisplay: the screen when there is no terminal to show it on. The model
// still runs in full (the failure line then goes to standard output).

#include "core/io/console.hpp"

namespace tasvenko {

class NullDisplay : public Display {
  public:
    void present(const TextScreen&) override {}
    void bell() override {}
    void windowChanged(WindowSize) override {}
};

}  // namespace tasvenko
