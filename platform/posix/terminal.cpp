#include "platform/posix/terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "platform/posix/signal_pipe.hpp"
#include "platform/terminal/sequences.hpp"

namespace tasvenko {
namespace {

// The terminal std::terminate restores: the one taken over last.
std::atomic<Terminal*> terminalToRestore{nullptr};

enum class WriteEnd { done, interrupted, failed };

// Writes `rest` until it is empty, waiting while the terminal takes no more;
// stops early when `interruptFd` becomes readable or `limitMs` passes (-1: no
// limit), with `rest` what is still unwritten. Only async-signal-safe calls,
// for the restore.
WriteEnd writeFully(int fd, std::string_view& rest, int interruptFd, int limitMs) noexcept {
    while (!rest.empty()) {
        ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n > 0) {
            rest.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A negative descriptor is skipped by poll.
            pollfd waits[2] = {{fd, POLLOUT, 0}, {interruptFd, POLLIN, 0}};
            int ready = ::poll(waits, 2, limitMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) return WriteEnd::failed;
            if (ready == 0 || (waits[1].revents & POLLIN)) return WriteEnd::interrupted;
            continue;
        }
        return WriteEnd::failed;
    }
    return WriteEnd::done;
}

struct OpenedTerminal {
    int fd = -1;
    bool owned = false;
};

// The terminal on `fd` opened anew by its name, so that the file flags this
// program sets (non-blocking writes) stay apart from the ones the shell shares
// on that descriptor; a copy of the descriptor where the terminal has no name
// that can be opened, and the descriptor itself where no descriptor is left
// for a copy (restore() puts its flags back then). Empty when `fd` is no
// terminal.
std::optional<OpenedTerminal> reopenTerminal(int fd) {
    if (::isatty(fd) != 1) return std::nullopt;
    int opened = -1;
    if (const char* name = ::ttyname(fd)) opened = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (opened < 0) opened = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (opened < 0) return OpenedTerminal{fd, false};
    return OpenedTerminal{opened, true};
}

// Both descriptors are on one terminal device.
bool sameTerminal(int a, int b) {
    struct stat first = {};
    struct stat second = {};
    return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_rdev == second.st_rdev;
}

// The process group is not the terminal's foreground one: stops by SIGTTOU's
// default action, as the system would at the change of the settings, and
// returns once continued (at once for an orphaned process group, which the
// system does not stop; the change then fails).
void stopWhileInTheBackground(int fd) {
    const pid_t foreground = ::tcgetpgrp(fd);
    if (foreground <= 0 || foreground == ::getpgrp()) return;
    raiseWithDefaultAction(SIGTTOU);
}

// Blocks SIGTTOU while it lives, so that the restore's own writes and settings
// go through even from a background process group.
class BackgroundOutputAllowed {
  public:
    BackgroundOutputAllowed() noexcept {
        sigset_t ttou;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        sigprocmask(SIG_BLOCK, &ttou, &previous_);
    }
    ~BackgroundOutputAllowed() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    BackgroundOutputAllowed(const BackgroundOutputAllowed&) = delete;
    BackgroundOutputAllowed& operator=(const BackgroundOutputAllowed&) = delete;

  private:
    sigset_t previous_;
};

}  // namespace

void restoreTakenOverTerminal() noexcept {
    if (Terminal* terminal = terminalToRestore.load()) terminal->restore();
}

termios rawSettings(const termios& original) {
    termios raw = original;
    // Break and parity marks would otherwise interrupt or alter the input;
    // 8-bit bytes stay whole for UTF-8; CR stays 13 (Enter).
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

std::unique_ptr<Terminal> Terminal::open() {
    const bool inputIsTerminal = ::isatty(STDIN_FILENO) == 1;
    const bool outputIsTerminal = ::isatty(STDOUT_FILENO) == 1;
    if (inputIsTerminal && outputIsTerminal && !sameTerminal(STDIN_FILENO, STDOUT_FILENO)) {
        const std::optional<OpenedTerminal> input = reopenTerminal(STDIN_FILENO);
        const std::optional<OpenedTerminal> output = reopenTerminal(STDOUT_FILENO);
        if (input && output) {
            return std::make_unique<Terminal>(input->fd, input->owned, output->fd, output->owned);
        }
    }
    // One terminal for both: standard output's (the screen goes there), else
    // standard input's (with output redirected the screen is still shown where
    // the keys are typed).
    std::optional<OpenedTerminal> both = reopenTerminal(STDOUT_FILENO);
    if (!both) both = reopenTerminal(STDIN_FILENO);
    if (both) return std::make_unique<Terminal>(both->fd, both->owned);
    // Neither stream is a terminal: the controlling one, if there is one.
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) return std::make_unique<Terminal>(fd, true);
    return nullptr;
}

Terminal::Terminal(int fd, bool owned) : Terminal(fd, false, fd, owned) {}

Terminal::Terminal(int input, bool ownsInput, int output, bool ownsOutput)
    : inputFd_(input),
      ownsInput_(ownsInput),
      outputFd_(output),
      ownsOutput_(ownsOutput),
      // ENOTTY for a terminal that is not the controlling one: no SIGWINCH
      // comes from it.
      resizesAreSignalled_(::tcgetpgrp(output) >= 0) {}

Terminal::~Terminal() {
    restore();
    Terminal* self = this;
    terminalToRestore.compare_exchange_strong(self, nullptr);
    if (ownsInput_) ::close(inputFd_);
    if (ownsOutput_) ::close(outputFd_);
}

bool Terminal::takeOver() {
    if (!savedOk_) {
        if (::tcgetattr(inputFd_, &saved_) != 0) return false;
        savedFlags_ = ::fcntl(outputFd_, F_GETFL);
        savedOk_ = true;
    }
    stopWhileInTheBackground(inputFd_);
    // TCSANOW: keys typed before the start stay queued and are read as keys.
    termios raw = rawSettings(saved_);
    if (::tcsetattr(inputFd_, TCSANOW, &raw) != 0) return false;
    takenOver_ = 1;
    terminalToRestore.store(this);
    applyWriteMode();
    write(takeOverSequence);
    return true;
}

void Terminal::restore() noexcept {
    if (!takenOver_) return;
    takenOver_ = 0;
    BackgroundOutputAllowed allowed;
    std::string_view sequence = restoreSequence;
    writeFully(outputFd_, sequence, -1, stalled_ ? 0 : restoreWaitMs_);
    ::tcsetattr(inputFd_, TCSANOW, &saved_);
    if (savedFlags_ >= 0) ::fcntl(outputFd_, F_SETFL, savedFlags_);
}

std::uint8_t Terminal::eraseCharacter() const {
    termios settings = saved_;
    if (!savedOk_ && ::tcgetattr(inputFd_, &settings) != 0) return defaultEraseCharacter;
    // A disabled erase character reads as 0, which is no Backspace.
    cc_t erase = settings.c_cc[VERASE];
    return erase == _POSIX_VDISABLE ? defaultEraseCharacter : static_cast<std::uint8_t>(erase);
}

std::optional<WindowSize> Terminal::windowSize() const {
    winsize size{};
    if (::ioctl(outputFd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        return std::nullopt;
    }
    return WindowSize{size.ws_row, size.ws_col};
}

void Terminal::write(std::string_view bytes) {
    if (hungUp_) return;
    for (;;) {
        const WriteEnd end = writeFully(outputFd_, bytes, interruptFd_, -1);
        if (end == WriteEnd::done) return;
        if (end == WriteEnd::failed) hangUp();
        if (const std::optional<int> status = interruption_->signalledDuringWrite()) {
            // The rest first: a restore sequence behind a cut one would be
            // read as part of it. A terminal that takes none of it in the
            // restore's time gets no more time for the restore sequence.
            if (writeFully(outputFd_, bytes, -1, restoreWaitMs_) != WriteEnd::done) {
                stalled_ = true;
            }
            restore();
            throw ForcedEnd{*status};
        }
    }
}

void Terminal::interruptWritesOn(int fd, WriteInterruption& interruption) {
    interruptFd_ = fd;
    interruption_ = &interruption;
    applyWriteMode();
}

void Terminal::applyWriteMode() {
    if (interruptFd_ < 0) return;
    // Should this fail, a write waits as long as the terminal does.
    const int flags = savedFlags_ >= 0 ? savedFlags_ : ::fcntl(outputFd_, F_GETFL);
    if (flags >= 0) ::fcntl(outputFd_, F_SETFL, flags | O_NONBLOCK);
}

void Terminal::hangUp() {
    restore();
    hungUp_ = true;
    throw ForcedEnd{hangUpStatus};
}

}  // namespace tasvenko
