#pragma once
// TerminalKeys: keys from the terminal in raw mode. Bytes are read in large
// chunks (a paste arrives whole and nothing is lost) and decoded lazily, one
// key per call. The wait blocks in poll on the terminal and the signal pipe
// with no time-out; only a partial escape sequence bounds it, so that a lone
// Esc becomes a key.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/io/console.hpp"
#include "core/keys/key_decoder.hpp"
#include "platform/posix/signal_response.hpp"
#include "platform/posix/terminal.hpp"

namespace tasvenko {

// How often a wait looks at a window whose changes are not signalled: soon
// enough that a resize is redrawn before the person lets go of the edge.
inline constexpr int windowLookMilliseconds = 250;

// A monotonic clock; tests script one.
using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;

class TerminalKeys : public KeySource {
  public:
    TerminalKeys(Terminal& terminal, SignalResponse& signals, bool utf8,
                 MonotonicClock clock = std::chrono::steady_clock::now);

    InputEvent nextEvent() override;
    bool keyWaiting() override;
    void discardTypeAhead() override;

  private:
    std::optional<Key> decodeNext();
    // Waits for bytes (or the escape time-out) and acts on signals meanwhile.
    void waitForBytes();
    bool readAvailable();  // false when nothing came
    // The milliseconds left until the escape deadline, 0 once it passed.
    int escapeMillisecondsLeft() const;
    // How long the next wait may block (-1: until something comes), with
    // `escapeLeft` the milliseconds left for an unfinished sequence (-1: none).
    int waitLimit(int escapeLeft) const;
    void lookAtTheWindow();
    // A size to draw at, from a signal or a look at the window.
    void report(std::optional<WindowSize> size);

    Terminal& terminal_;
    SignalResponse& signals_;
    KeyDecoder decoder_;
    MonotonicClock clock_;
    // When the decoder's unfinished sequence is decided without more bytes.
    std::chrono::steady_clock::time_point escapeDeadline_{};
    WindowSize shownSize_;              // the size last reported (or found at the start)
    PendingWindowChange windowChange_;  // the next event, before any key
    // Larger than the terminal's input queue, so one read takes all that waits.
    // On the heap, so that the program runs on a small stack; not zeroed: only
    // what read() put there is looked at, and 64 KiB of zeros would cost every
    // start 16 pages.
    static constexpr std::size_t bufferSize = 65536;
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t count_ = 0;  // bytes_[next_] to bytes_[count_ - 1]: read, not yet decoded
    std::size_t next_ = 0;
};

}  // namespace tasvenko
