#pragma once
// A pseudo-terminal pair: the slave stands for the program's terminal, the
// master for the person and the emulator. Tests of the terminal layer use it
// in-process; PtySession starts the real program on one.

#include <termios.h>

#include <string>
#include <string_view>

namespace tasvenko::testing {

class PtyPair {
  public:
    explicit PtyPair(int rows = 25, int columns = 80);  // the master is non-blocking
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // Bytes as typed at the terminal. `whileBlocked` runs whenever the
    // terminal takes no more for the moment (the reader may be waiting for
    // its own output to be read).
    void type(std::string_view bytes, void (*whileBlocked)(void*) = nullptr,
              void* context = nullptr) const;
    // Waits until what was typed has reached the slave (the pty moves it on
    // asynchronously); false when nothing is there within a second.
    bool waitTyped() const;
    // Everything the slave side wrote, once it has been quiet for `quietMs`.
    std::string shown(int quietMs = 30) const;
    // What the slave side wrote until `awaited` is among it (or 10 s passed).
    std::string shownUntil(std::string_view awaited) const;
    void resize(int rows, int columns) const;  // the kernel sends SIGWINCH to the foreground
    termios settings() const;                  // as the slave side has them now
    void closeSlave();
    void closeMaster();  // the terminal goes away: the slave side is hung up

    int master = -1;
    int slave = -1;
};

}  // namespace tasvenko::testing
