#include "platform/posix/last_resort_handlers.hpp"

#include <algorithm>
#include <cstdlib>

#include "platform/posix/signal_pipe.hpp"
#include "platform/posix/terminal.hpp"

namespace tasvenko {
namespace {

// The signals whose default action does not end the process (it ignores,
// stops or continues it), and SIGKILL, which cannot be caught.
constexpr int notEndingSignals[] = {
    SIGCHLD, SIGURG, SIGWINCH, SIGCONT, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU, SIGKILL,
#ifdef SIGINFO
    SIGINFO,
#endif
};

// Every signal the handlers here take: one whose default action ends the
// process, except those the signal pipe answers (INT, TERM, HUP, QUIT) or
// ignores (PIPE, XFSZ). Found by number rather than listed, so that none is
// missed: SIGSTKFLT, SIGPOLL, SIGPWR and the real-time signals too.
bool endsTheProgramUnanswered(int signal) {
    if (isTerminationSignal(signal) || signal == SIGPIPE || signal == SIGXFSZ) return false;
    return std::find(std::begin(notEndingSignals), std::end(notEndingSignals), signal) ==
           std::end(notEndingSignals);
}

// The highest signal number: the real-time signals may lie beyond NSIG.
int lastSignal() {
#ifdef SIGRTMAX
    return std::max(NSIG - 1, static_cast<int>(SIGRTMAX));
#else
    return NSIG - 1;
#endif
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
    for (int signal = 1; signal <= lastSignal(); ++signal) {
        if (!endsTheProgramUnanswered(signal)) continue;
        // Numbers the system keeps for itself (the C library's own real-time
        // signals) are refused here and so left alone.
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
    for (int signal = 1; signal <= lastSignal(); ++signal) {
        if (sigismember(&caught_, signal) == 1) setDefaultAction(signal);
    }
}

}  // namespace tasvenko
