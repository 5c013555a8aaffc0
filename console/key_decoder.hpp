#pragma once
// Turns the bytes a terminal sends for the keyboard into keys. A pure object:
// the reader feeds it bytes as they arrive and tells it when the escape time-out
// passed with nothing more; it never reads a file descriptor or a clock.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "console/key.hpp"

namespace tasvenko {

// How long a lone Esc waits for the rest of a sequence. A terminal sends a
// sequence in one write, so its bytes arrive together even over a slow link;
// a person cannot type Esc and a second key this close together, so a longer
// wait would only make the Esc key feel sluggish.
inline constexpr int escapeTimeoutMilliseconds = 50;

class KeyDecoder {
public:
    // eraseCharacter is the terminal's erase byte (127 or 8): it and byte 8
    // are Backspace. utf8 says whether bytes 128 to 255 form UTF-8 sequences
    // or are Latin-1 characters.
    explicit KeyDecoder(std::uint8_t eraseCharacter = 127, bool utf8 = true);

    void add(std::uint8_t byte);
    // The escape time-out passed with nothing after the buffered bytes: a
    // lone Esc is the Esc key, an unfinished sequence becomes keys now.
    void timeout();

    // The next complete key, if there is one.
    std::optional<Key> next();
    // A complete key or any buffered bytes: a key is waiting.
    bool hasPending() const;
    // A partial sequence or a lone Esc is buffered: the reader must wait at
    // most the escape time-out for more bytes, then call timeout().
    bool awaitingMore() const;
    // Drops every buffered byte and every complete key.
    void discard();

private:
    void decodeBuffered(bool timedOut);

    std::uint8_t eraseCharacter_;
    bool utf8_;
    std::vector<std::uint8_t> buffered_;
    std::deque<Key> keys_;
};

}  // namespace tasvenko
