#include "platform/posix/stream_keys.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace tasvenko {

InputEvent StreamKeys::nextEvent() {
    for (;;) {
        if (auto change = windowChange_.take()) return *change;
        if (next_ < count_) return keyOfByte(bytes_[next_++]);
        if (ended_) return InputEvent::endOfInput();
        waitForBytes();
    }
}

void StreamKeys::waitForBytes() {
    if (signals_.kept()) {
        if (const auto size = signals_.respond()) windowChange_.note(*size);
        return;
    }
    pollfd pollers[2] = {{fd_, POLLIN, 0}, {signals_.fd(), POLLIN, 0}};
    if (::poll(pollers, 2, -1) < 0) {
        // Interrupted: the signal is in the pipe. Any other failure would come
        // again on every pass, so it ends the input as its end does.
        if (errno != EINTR) ended_ = true;
        return;
    }
    if (pollers[1].revents & POLLIN) {
        if (const auto size = signals_.respond()) windowChange_.note(*size);
    }
    if (pollers[0].revents == 0) return;
    ssize_t n = ::read(fd_, bytes_.data(), bytes_.size());
    if (n > 0) {
        next_ = 0;
        count_ = static_cast<std::size_t>(n);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // A read error ends the input as its end does: no key can come any more.
        ended_ = true;
    }
}

bool StreamKeys::keyWaiting() {
    if (next_ < count_ || ended_) return true;
    pollfd poller{fd_, POLLIN, 0};
    return ::poll(&poller, 1, 0) > 0 && poller.revents != 0;
}

}  // namespace tasvenko
