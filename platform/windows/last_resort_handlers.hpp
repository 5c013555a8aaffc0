#pragma once
// LastResortHandlers: what gives the console back when the program dies in a
// way it does not handle: std::terminate (an exception that escapes, a
// noexcept broken) restores the console that is taken over, then aborts.

#include <exception>

namespace tasvenko {

class LastResortHandlers {
  public:
    LastResortHandlers();   // installs
    ~LastResortHandlers();  // puts the previous handler back
    LastResortHandlers(const LastResortHandlers&) = delete;
    LastResortHandlers& operator=(const LastResortHandlers&) = delete;

  private:
    std::terminate_handler previousTerminate_;
};

}  // namespace tasvenko
