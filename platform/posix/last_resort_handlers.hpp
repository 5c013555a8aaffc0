#pragma once
// LastResortHandlers: for the signals that end a process and that the program
// does not answer on purpose (SIGUSR1, SIGALRM, SIGABRT, SIGSTKFLT, the
// real-time signals, a crash: SIGSEGV, SIGBUS, ...), a handler that gives the terminal back before
// the process dies: it restores the terminal that is taken over (async-signal-safe calls only),
// then the signal's default action, and raises the signal again, so the exit status and any core
// dump are what they would have been. SIGKILL and SIGSTOP cannot be caught; nothing can restore
// after them.
//
// The same for std::terminate (an exception that escapes, a noexcept broken):
// the terminal is restored, then the program aborts.
//
// A signal whose action is not the default at the start keeps its action: one
// ignored (nohup, a parent's choice) stays ignored, and one with a handler of
// its own (a sanitizer's report of a crash, a profiler) keeps it.

#include <csignal>
#include <exception>

namespace tasvenko {

class LastResortHandlers {
  public:
    LastResortHandlers();   // installs
    ~LastResortHandlers();  // gives those signals their default action back
    LastResortHandlers(const LastResortHandlers&) = delete;
    LastResortHandlers& operator=(const LastResortHandlers&) = delete;

  private:
    sigset_t caught_;
    std::terminate_handler previousTerminate_;
};

}  // namespace tasvenko
