#pragma once
// StreamKeys: keys from redirected standard input. Every byte is one key with
// the key table's meaning (127 is typed, 8 is Backspace, 27 is Esc at once);
// nothing is decoded. When the input ends, every further read is endOfInput.
// The wait also watches the signal pipe, so the program still answers
// signals while it waits on a slow pipe.

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/io/console.hpp"
#include "platform/posix/signal_response.hpp"

namespace tasvenko {

class StreamKeys : public KeySource {
  public:
    StreamKeys(int fd, SignalResponse& signals) : fd_(fd), signals_(signals) {}

    InputEvent nextEvent() override;
    // True at the end of the input too, so the caller reads endOfInput at once.
    bool keyWaiting() override;
    // Drops what was read ahead; the rest of the input is left unread.
    void discardTypeAhead() override { next_ = count_ = 0; }

  private:
    void waitForBytes();

    int fd_;
    SignalResponse& signals_;
    PendingWindowChange windowChange_;  // the next event, before any key
    std::array<std::uint8_t, 4096> bytes_{};
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    bool ended_ = false;
};

}  // namespace tasvenko
