#pragma once
// RedirectedKeys: keys from redirected standard input (a file or a pipe).
// Every byte is one key with the key table's meaning (keyOfByte: 127 is typed,
// 8 is Backspace, 27 is Esc at once); nothing is decoded. When the input ends,
// every further event is the end of input.

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/io/console.hpp"
#include "platform/windows/console_api.hpp"

namespace tasvenko {

class RedirectedKeys : public KeySource {
  public:
    RedirectedKeys(ConsoleApi& api, ConsoleHandle input) : api_(api), input_(input) {}

    InputEvent nextEvent() override;
    // True at the end of the input too, so the caller reads endOfInput at once.
    bool keyWaiting() override;
    // Drops what was read ahead; the rest of the input is left unread.
    void discardTypeAhead() override { next_ = count_ = 0; }

  private:
    void readBytes();

    ConsoleApi& api_;
    ConsoleHandle input_;
    std::array<std::uint8_t, 4096> bytes_{};
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    bool ended_ = false;
};

}  // namespace tasvenko
