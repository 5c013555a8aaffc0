#pragma once
// ConsoleLastResortHandlers: what gives the console back when the program dies in a
// way it does not handle. std::terminate (an exception that escapes, a
// noexcept broken) restores the console that is taken over, then aborts; a
// crash (an access violation, a division by zero: a structured exception that
// nothing handles) restores it in the unhandled-exception filter, then goes
// on to the system's own handling, so the crash is reported as before.
// Nothing runs when the process is ended from outside (TerminateProcess).

#include <exception>

#include "platform/windows/console_api.hpp"

namespace tasvenko {

class ConsoleLastResortHandlers {
  public:
    explicit ConsoleLastResortHandlers(ConsoleApi& api);  // installs
    ~ConsoleLastResortHandlers();                         // puts the previous handlers back
    ConsoleLastResortHandlers(const ConsoleLastResortHandlers&) = delete;
    ConsoleLastResortHandlers& operator=(const ConsoleLastResortHandlers&) = delete;

  private:
    ConsoleApi& api_;
    std::terminate_handler previousTerminate_;
};

// The crash filter: restores, and lets the crash go on (crashContinueSearch).
long restoreOnCrash();

}  // namespace tasvenko
