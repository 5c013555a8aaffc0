#pragma once
// Terminal: the terminal keys are read from and the one the screen is drawn
// on, as curses programs have them: standard input's terminal for the keys and
// standard output's for the screen, either standing in for the other when only
// one stream is a terminal, and the controlling terminal (/dev/tty) only when
// neither is. Both are usually one terminal; when they are two (`tasvenko
// </dev/pts/3`), raw mode is set on the one keys come from and the screen's
// sequences go to the other, whose settings stay as they are. It owns the raw
// mode (keys arrive one by one, unechoed, with Ctrl-C, Ctrl-Z, Ctrl-S and Enter
// as plain bytes) and the one restore that every way out runs: the normal end,
// a stop, a termination signal, a suspension, std::terminate and the
// last-resort signal handlers.

#include <termios.h>

#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/io/forced_end.hpp"
#include "core/io/window_size.hpp"
#include "platform/terminal/terminal_output.hpp"

namespace tasvenko {

// Told when a signal comes while a write waits for the terminal to take more.
class WriteInterruption {
  public:
    // The exit status when the signal ends the program; empty when the write
    // goes on waiting.
    virtual std::optional<int> signalledDuringWrite() = 0;

  protected:
    ~WriteInterruption() = default;
};

class Terminal final : public TerminalOutput {
  public:
    // The terminals as above, each opened anew (or its standard descriptor
    // itself when no descriptor is left to open one). Empty when there is no
    // terminal at all.
    static std::unique_ptr<Terminal> open();
    // Wraps an open terminal descriptor for keys and screen alike (tests pass
    // a pseudo-terminal). The descriptor is closed with the Terminal only when
    // `owned`.
    Terminal(int fd, bool owned);
    // Keys from `input`, the screen on `output`; each is closed with the
    // Terminal when owned.
    Terminal(int input, bool ownsInput, int output, bool ownsOutput);
    ~Terminal();  // restores, then closes
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    int inputFd() const { return inputFd_; }
    int outputFd() const { return outputFd_; }
    // The screen's terminal sends this process SIGWINCH when its size changes:
    // it is the controlling terminal. Any other terminal has to be asked.
    bool resizesAreSignalled() const { return resizesAreSignalled_; }

    // Enters raw mode and sends the take-over sequence (autowrap off, cursor
    // hidden). The first call saves the settings the program found; later
    // calls (on return from suspension) apply raw mode and the sequence again.
    // In a background process group it first stops, as the system would stop
    // it for changing the terminal's settings, until it is in the foreground.
    // False when the descriptor is no terminal.
    bool takeOver();
    // Sends the restore sequence and puts the saved settings and file flags
    // back. Does nothing unless taken over, so a second call is harmless. Only
    // write, poll, tcsetattr and fcntl run here, so it is safe anywhere, a
    // signal handler included.
    void restore() noexcept;
    bool takenOver() const { return takenOver_ != 0; }

    // The settings found at the start (valid once takeOver succeeded).
    const termios& savedSettings() const { return saved_; }
    // The erase character the user's terminal sends for Backspace (VERASE).
    std::uint8_t eraseCharacter() const;
    // The screen's terminal's size; empty when it does not report one.
    std::optional<WindowSize> windowSize() const;

    // Writes all of `bytes`, through partial writes and interruptions. A hung-up
    // terminal ends the program (see hangUp); nothing is written after that.
    void write(std::string_view bytes) override;
    // From now on a write that has to wait for the terminal to take more output
    // asks `interruption` as soon as `fd` (the signal pipe) is readable. When
    // the signal ends the program, the rest of the bytes get the restore's
    // time to go out (so that no sequence is left cut), the terminal is
    // restored and the write throws ForcedEnd; otherwise it waits on.
    // Without this a terminal that stopped reading would keep the program in
    // a write forever, deaf to a termination signal. The descriptor is
    // non-blocking for this while taken over.
    void interruptWritesOn(int fd, WriteInterruption& interruption);
    // How long the restore waits for a terminal that takes no output: a slow
    // one still gets its modes back, a stalled one cannot hold up the end.
    void limitRestoreWait(int milliseconds) { restoreWaitMs_ = milliseconds; }
    // The terminal is gone: restore what can be restored and end the program
    // quietly with status 1 (throws ForcedEnd).
    [[noreturn]] void hangUp();

  private:
    void applyWriteMode();

    int inputFd_;
    bool ownsInput_;
    int outputFd_;
    bool ownsOutput_;
    bool resizesAreSignalled_;
    int interruptFd_ = -1;
    WriteInterruption* interruption_ = nullptr;
    bool savedOk_ = false;
    termios saved_{};
    int savedFlags_ = -1;  // the output descriptor's file flags found at the start
    volatile std::sig_atomic_t takenOver_ = 0;
    bool hungUp_ = false;
    bool stalled_ = false;  // the rest of a write found the terminal taking nothing
    int restoreWaitMs_ = 1000;
};

// Restores the terminal that is taken over, if any (see Terminal::restore):
// what the last-resort handlers run.
void restoreTakenOverTerminal() noexcept;

// The raw settings derived from `original`: no canonical input, echo, signal
// keys, flow control, extended input processing or CR/NL translation; reads
// return as soon as one byte is there.
termios rawSettings(const termios& original);

inline constexpr std::uint8_t defaultEraseCharacter = 127;

}  // namespace tasvenko
