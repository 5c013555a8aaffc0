#pragma once
// A pseudo-terminal pair for tests of the terminal layer: the slave stands for
// the program's terminal, the master for the person and the emulator.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace tasvenko::testing {

class PtyPair {
  public:
    explicit PtyPair(int rows = 25, int columns = 80) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
            throw std::runtime_error("openpty failed");
        }
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPair() {
        ::close(master);
        ::close(slave);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // Bytes as typed at the terminal.
    void type(std::string_view bytes) const {
        while (!bytes.empty()) {
            ssize_t n = ::write(master, bytes.data(), bytes.size());
            if (n > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(n));
            } else {
                pollfd writable{master, POLLOUT, 0};
                ::poll(&writable, 1, 100);
            }
        }
    }
    // Waits until what was typed has reached the slave (the pty moves it on
    // asynchronously); false when nothing is there within a second.
    bool waitTyped() const {
        pollfd readable{slave, POLLIN, 0};
        return ::poll(&readable, 1, 1000) > 0;
    }
    // Everything the slave side wrote, once it has been quiet for `quietMs`.
    std::string shown(int quietMs = 30) const {
        std::string out;
        char buffer[65536];
        for (;;) {
            pollfd readable{master, POLLIN, 0};
            if (::poll(&readable, 1, quietMs) <= 0) return out;
            ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) return out;
            out.append(buffer, static_cast<std::size_t>(n));
        }
    }
    void resize(int rows, int columns) const {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ioctl(master, TIOCSWINSZ, &size);
    }
    termios settings() const {
        termios now{};
        tcgetattr(slave, &now);
        return now;
    }

    int master = -1;
    int slave = -1;
};

}  // namespace tasvenko::testing
