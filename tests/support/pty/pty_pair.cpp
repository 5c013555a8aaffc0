/*
 * Opens a pseudo-terminal and plays the user's side of it through the master: typing, collecting
 * output and resizing. The master does not block, so waiting is done by poll with a time limit.
 * The object owns both descriptors; either can be closed early, and the destructor closes what is
 * left.
 */
#include "support/pty/pty_pair.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
// openpty: its header differs from system to system.
#if __has_include(<pty.h>)
#include <pty.h>  // Linux
#elif __has_include(<util.h>)
#include <util.h>  // macOS, NetBSD, OpenBSD
#else
#include <libutil.h>  // FreeBSD
#endif

#include <cerrno>
#include <stdexcept>

namespace tasvenko::testing {

PtyPair::PtyPair(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        throw std::runtime_error("openpty failed");
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    // Close-on-exec keeps these descriptors out of a program started from here; a copy made with
    // dup2 does not carry the flag.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
}

PtyPair::~PtyPair() {
    closeMaster();
    closeSlave();
}

void PtyPair::type(std::string_view bytes, void (*whileBlocked)(void*), void* context) const {
    while (!bytes.empty()) {
        const ssize_t n = ::write(master, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            throw std::runtime_error("write to the pseudo-terminal failed");
        } else {
            // The input buffer is full. The short wait lets the callback run again and again, so
            // it can drain output: a program stuck writing would not read its input.
            pollfd writable{master, POLLOUT, 0};
            ::poll(&writable, 1, 50);
            if (whileBlocked) whileBlocked(context);
        }
    }
}

bool PtyPair::waitTyped() const {
    pollfd readable{slave, POLLIN, 0};
    return ::poll(&readable, 1, 1000) > 0;
}

// The limit is the silence after the latest output, not the whole time, so steady output keeps
// this reading.
std::string PtyPair::shown(int quietMs) const {
    std::string out;
    char buffer[65536];
    for (;;) {
        pollfd readable{master, POLLIN, 0};
        if (::poll(&readable, 1, quietMs) <= 0) return out;
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) return out;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

// Searches all the text so far, so a match split between two reads is found. After 1000 tries it
// returns what came, with or without the awaited text.
std::string PtyPair::shownUntil(std::string_view awaited) const {
    std::string out;
    for (int tries = 0; tries < 1000 && out.find(awaited) == std::string::npos; ++tries) {
        out += shown(10);
    }
    return out;
}

void PtyPair::resize(int rows, int columns) const {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master, TIOCSWINSZ, &size);
}

termios PtyPair::settings() const {
    termios now{};
    tcgetattr(slave >= 0 ? slave : master, &now);
    return now;
}

void PtyPair::closeSlave() {
    if (slave >= 0) ::close(slave);
    // The -1 makes a second close do nothing and sends settings() to the master.
    slave = -1;
}

void PtyPair::closeMaster() {
    if (master >= 0) ::close(master);
    master = -1;
}

}  // namespace tasvenko::testing
