#include "platform/posix/last_resort_handlers.hpp"

#include <cstdlib>

#include "platform/posix/terminal.hpp"

namespace tasvenko {
namespace {

// Every signal whose default action ends the process, except those the signal
// pipe answers (INT, TERM, HUP, QUIT) and SIGPIPE, which is ignored.
constexpr int fatalSignals[] = {
    SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
    SIGSYS,  SIGABRT, SIGSEGV, SIGBUS,    SIGFPE,  SIGILL,  SIGTRAP,
#ifdef SIGPWR
    SIGPWR,
#endif
};

void setDefaultAction(int signal) {
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
}

extern "C" void restoreAndDie(int signal) {
    restoreTakenOverTerminal();
    // The signal raised here waits until the handler returns (it is blocked
    // meanwhile) and then ends the process by its default action. A crash
    // that returns here faults again, with the default action as well.
    setDefaultAction(signal);
    ::raise(signal);
}

[[noreturn]] void restoreAndAbort() {
    restoreTakenOverTerminal();
    std::abort();
}

}  // namespace

LastResortHandlers::LastResortHandlers() : previousTerminate_(std::set_terminate(restoreAndAbort)) {
    sigemptyset(&caught_);
    for (int signal : fatalSignals) {
        struct sigaction current = {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction action = {};
        action.sa_handler = restoreAndDie;
        sigemptyset(&action.sa_mask);
        if (sigaction(signal, &action, nullptr) == 0) sigaddset(&caught_, signal);
    }
}

LastResortHandlers::~LastResortHandlers() {
    std::set_terminate(previousTerminate_);
    for (int signal : fatalSignals) {
        if (sigismember(&caught_, signal) == 1) setDefaultAction(signal);
    }
}

}  // namespace tasvenko
