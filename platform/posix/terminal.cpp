#include "platform/posix/terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/terminal/sequences.hpp"

namespace tasvenko {
namespace {

// The terminal std::terminate restores: the one taken over last.
std::atomic<Terminal*> terminalToRestore{nullptr};

// How long the restore waits for a terminal that takes no output: a slow one
// still gets its modes back, a stalled one cannot hold up the end.
constexpr int restoreWaitMilliseconds = 1000;

enum class WriteEnd { done, interrupted, failed };

// Writes everything, waiting while the terminal takes no more; gives up when
// `interruptFd` becomes readable or `limitMs` passes (-1: no limit). Only
// async-signal-safe calls, for the restore.
WriteEnd writeFully(int fd, const char* data, std::size_t size, int interruptFd,
                    int limitMs) noexcept {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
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

// The terminal on `fd` opened anew by its name, so that the file flags this
// program sets (non-blocking writes) stay apart from the ones the shell shares
// on that descriptor; a copy of the descriptor where the terminal has no name
// that can be opened (restore() puts its flags back then).
int reopenTerminal(int fd) {
    if (::isatty(fd) != 1) return -1;
    if (const char* name = ::ttyname(fd)) {
        const int opened = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (opened >= 0) return opened;
    }
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
}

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
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    // No controlling terminal (a new session, some service managers): the
    // terminal the standard streams are on serves the same.
    if (fd < 0) fd = reopenTerminal(STDIN_FILENO);
    if (fd < 0) fd = reopenTerminal(STDOUT_FILENO);
    if (fd < 0) return nullptr;
    return std::make_unique<Terminal>(fd, true);
}

Terminal::Terminal(int fd, bool owned) : fd_(fd), owned_(owned) {}

Terminal::~Terminal() {
    restore();
    Terminal* self = this;
    terminalToRestore.compare_exchange_strong(self, nullptr);
    if (owned_) ::close(fd_);
}

bool Terminal::takeOver() {
    if (!savedOk_) {
        if (::tcgetattr(fd_, &saved_) != 0) return false;
        savedFlags_ = ::fcntl(fd_, F_GETFL);
        savedOk_ = true;
    }
    // TCSANOW: keys typed before the start stay queued and are read as keys.
    termios raw = rawSettings(saved_);
    if (::tcsetattr(fd_, TCSANOW, &raw) != 0) return false;
    takenOver_ = 1;
    terminalToRestore.store(this);
    applyWriteMode();
    write(takeOverSequence);
    return true;
}

void Terminal::restore() noexcept {
    if (!takenOver_) return;
    takenOver_ = 0;
    std::string_view sequence = restoreSequence;
    writeFully(fd_, sequence.data(), sequence.size(), -1, restoreWaitMilliseconds);
    ::tcsetattr(fd_, TCSANOW, &saved_);
    if (savedFlags_ >= 0) ::fcntl(fd_, F_SETFL, savedFlags_);
}

std::uint8_t Terminal::eraseCharacter() const {
    termios settings = saved_;
    if (!savedOk_ && ::tcgetattr(fd_, &settings) != 0) return defaultEraseCharacter;
    // A disabled erase character reads as 0, which is no Backspace.
    cc_t erase = settings.c_cc[VERASE];
    return erase == _POSIX_VDISABLE ? defaultEraseCharacter : static_cast<std::uint8_t>(erase);
}

std::optional<WindowSize> Terminal::windowSize() const {
    winsize size{};
    if (::ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        return std::nullopt;
    }
    return WindowSize{size.ws_row, size.ws_col};
}

void Terminal::write(std::string_view bytes) {
    if (hungUp_) return;
    if (writeFully(fd_, bytes.data(), bytes.size(), interruptFd_, -1) == WriteEnd::failed) {
        hangUp();
    }
}

void Terminal::interruptWritesOn(int fd) {
    interruptFd_ = fd;
    applyWriteMode();
}

void Terminal::applyWriteMode() {
    if (interruptFd_ < 0) return;
    // Should this fail, a write waits as long as the terminal does.
    const int flags = savedFlags_ >= 0 ? savedFlags_ : ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
}

void Terminal::hangUp() {
    restore();
    hungUp_ = true;
    throw ForcedEnd{hangUpStatus};
}

}  // namespace tasvenko
