#pragma once
// Where a terminal's bytes go: a terminal device, a console in
// virtual-terminal mode. A write takes all of the bytes, or throws ForcedEnd
// when the terminal is gone.

#include <string_view>

namespace tasvenko {

class TerminalOutput {
  public:
    virtual void write(std::string_view bytes) = 0;

  protected:
    ~TerminalOutput() = default;
};

}  // namespace tasvenko
