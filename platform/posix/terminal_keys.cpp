#include "platform/posix/terminal_keys.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace tasvenko {
namespace {

bool readableNow(int fd) {
    pollfd poller{fd, POLLIN, 0};
    for (;;) {
        int ready = ::poll(&poller, 1, 0);
        if (ready >= 0) return ready > 0;
        if (errno != EINTR) return false;
    }
}

}  // namespace

TerminalKeys::TerminalKeys(Terminal& terminal, SignalResponse& signals, bool utf8,
                           MonotonicClock clock)
    : terminal_(terminal),
      signals_(signals),
      decoder_(terminal.eraseCharacter(), utf8),
      clock_(std::move(clock)),
      shownSize_(terminal.windowSize().value_or(WindowSize{})),
      // Default-initialised: see bytes_.
      bytes_(new std::uint8_t[bufferSize]) {}

Key TerminalKeys::readKey() {
    for (;;) {
        if (auto key = decodeNext()) return *key;
        waitForBytes();
    }
}

std::optional<Key> TerminalKeys::decodeNext() {
    for (;;) {
        if (auto key = decoder_.next()) return key;
        if (next_ == count_) return std::nullopt;
        const bool wasAwaiting = decoder_.awaitingMore();
        decoder_.add(bytes_[next_++]);
        if (!wasAwaiting && decoder_.awaitingMore()) {
            escapeDeadline_ = clock_() + std::chrono::milliseconds(escapeTimeoutMilliseconds);
        }
    }
}

int TerminalKeys::escapeMillisecondsLeft() const {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(escapeDeadline_ - clock_()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

void TerminalKeys::waitForBytes() {
    if (signals_.kept()) {
        report(signals_.respond());
        return;
    }
    // Past the deadline only bytes already there may still join the sequence;
    // a signal waiting in the pipe is answered at the next wait.
    const int escapeLeft = decoder_.awaitingMore() ? escapeMillisecondsLeft() : -1;
    if (escapeLeft == 0 && !readableNow(terminal_.inputFd())) {
        decoder_.timeout();
        return;
    }
    pollfd pollers[2] = {{terminal_.inputFd(), POLLIN, 0}, {signals_.fd(), POLLIN, 0}};
    int ready = ::poll(pollers, 2, waitLimit(escapeLeft));
    if (!terminal_.resizesAreSignalled()) lookAtTheWindow();
    if (ready < 0 && errno == EINTR) return;  // the signal is in the pipe for the next pass
    // A wait that fails for any other reason would fail again on every pass.
    if (ready < 0) terminal_.hangUp();
    // A time-out: the escape deadline is taken at the next pass.
    if (ready == 0) return;
    if (pollers[1].revents & POLLIN) report(signals_.respond());
    if (pollers[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
        if (!readAvailable()) terminal_.hangUp();
    }
}

int TerminalKeys::waitLimit(int escapeLeft) const {
    int limit = escapeLeft;
    if (!terminal_.resizesAreSignalled()) {
        limit = limit < 0 ? windowLookMilliseconds : std::min(limit, windowLookMilliseconds);
    }
    return limit;
}

void TerminalKeys::lookAtTheWindow() {
    const WindowSize size = terminal_.windowSize().value_or(WindowSize{});
    if (size.rows != shownSize_.rows || size.columns != shownSize_.columns) report(size);
}

void TerminalKeys::report(std::optional<WindowSize> size) {
    if (!size) return;
    shownSize_ = *size;
    reportWindowChange(*size);
}

bool TerminalKeys::readAvailable() {
    const ssize_t n = ::read(terminal_.inputFd(), bytes_.get(), bufferSize);
    next_ = 0;
    count_ = n > 0 ? static_cast<std::size_t>(n) : 0;
    // 0 and EIO: the terminal hung up. EAGAIN: the byte was taken meanwhile.
    // EINTR: a signal, in the pipe for the next pass (a read from the
    // background raises SIGTTIN, so it is not tried again at once).
    return n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR));
}

bool TerminalKeys::keyWaiting() {
    return decoder_.hasPending() || next_ < count_ || readableNow(terminal_.inputFd());
}

void TerminalKeys::discardTypeAhead() {
    decoder_.discard();
    next_ = count_ = 0;
    ::tcflush(terminal_.inputFd(), TCIFLUSH);
}

}  // namespace tasvenko
