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

constexpr int answeredSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};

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
    action.sa_flags = SA_RESTART;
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
    setAction(SIGPIPE, SIG_IGN, &previous_[SIGPIPE]);
    caught_[SIGPIPE] = true;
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

void SignalPipe::stopProcess() {
    struct sigaction ours = {};
    sigaction(SIGTSTP, nullptr, &ours);
    setAction(SIGTSTP, SIG_DFL, nullptr);
    ::raise(SIGTSTP);  // the process stops here until SIGCONT
    sigaction(SIGTSTP, &ours, nullptr);
}

bool isTerminationSignal(int signal) {
    return signal == SIGINT || signal == SIGTERM || signal == SIGHUP || signal == SIGQUIT;
}

void dieBySignal(int signal) {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
}

}  // namespace tasvenko
