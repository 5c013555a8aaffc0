#include "platform/posix/signal_pipe.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace tasvenko {
namespace {

// The write end of the installed pipe, the one piece of state a handler sees.
std::atomic<int> handlerTarget{-1};

constexpr int answeredSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGTSTP,
                                   SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH};

// A failed write is handled where it happens (standard output closed or full,
// a file-size limit reached), so these signals would only end the program with
// the terminal raw.
constexpr int ignoredSignals[] = {SIGPIPE, SIGXFSZ};

extern "C" void recordSignal(int signal) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    const int fd = handlerTarget.load();
    if (fd >= 0) {
        ssize_t written = ::write(fd, &number, 1);
        (void)written;  // a full pipe already holds signals enough to act on
    }
    errno = savedErrno;
}

void setAction(int signal, void (*handler)(int), struct sigaction* previous) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // A read, write or tcsetattr on the terminal from a background process
    // group raises SIGTTIN or SIGTTOU and is restarted after the handler,
    // which would raise it again for ever; without SA_RESTART it fails with
    // EINTR and the wait that follows answers the signal.
    action.sa_flags = signal == SIGTTIN || signal == SIGTTOU ? 0 : SA_RESTART;
    sigaction(signal, &action, previous);
}

}  // namespace

SignalPipe::SignalPipe() {
    int ends[2];
    // pipe and fcntl rather than pipe2, which not every system has. The program
    // starts no other program, so nothing can inherit the ends meanwhile.
    if (::pipe(ends) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    for (int end : ends) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
}

SignalPipe::~SignalPipe() {
    if (installed_) restoreHandlers();
    ::close(readEnd_);
    ::close(writeEnd_);
}

void SignalPipe::install() {
    if (installed_) return;
    handlerTarget.store(writeEnd_);
    for (int signal : answeredSignals) {
        struct sigaction current = {};
        sigaction(signal, nullptr, &current);
        if (isTerminationSignal(signal) && current.sa_handler == SIG_IGN) continue;
        setAction(signal, recordSignal, &previous_[signal]);
        caught_[signal] = true;
    }
    for (int signal : ignoredSignals) {
        setAction(signal, SIG_IGN, &previous_[signal]);
        caught_[signal] = true;
    }
    installed_ = true;
}

void SignalPipe::restoreHandlers() {
    for (int signal = 1; signal < NSIG; ++signal) {
        if (caught_[signal]) sigaction(signal, &previous_[signal], nullptr);
        caught_[signal] = false;
    }
    int expected = writeEnd_;
    handlerTarget.compare_exchange_strong(expected, -1);
    installed_ = false;
}

void SignalPipe::record(int signal) {
    const unsigned char number = static_cast<unsigned char>(signal);
    ssize_t written = ::write(writeEnd_, &number, 1);
    (void)written;
}

int SignalPipe::takeSignal() {
    unsigned char number = 0;
    for (;;) {
        ssize_t n = ::read(readEnd_, &number, 1);
        if (n == 1) return number;
        if (n < 0 && errno == EINTR) continue;
        return 0;
    }
}

void setDefaultAction(int signal, struct sigaction* previous) {
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, previous);
}

void raiseWithDefaultAction(int signal) {
    struct sigaction ours = {};
    setDefaultAction(signal, &ours);
    ::raise(signal);  // a stop signal stops the process here until SIGCONT
    sigaction(signal, &ours, nullptr);
}

bool isStopSignal(int signal) {
    return signal == SIGTSTP || signal == SIGTTIN || signal == SIGTTOU;
}

bool isTerminationSignal(int signal) {
    return signal == SIGINT || signal == SIGTERM || signal == SIGHUP || signal == SIGQUIT;
}

void dieBySignal(int signal) {
    setDefaultAction(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
}

}  // namespace tasvenko
