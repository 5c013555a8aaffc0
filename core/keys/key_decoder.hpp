#pragma once
// Turns the bytes a terminal sends for the keyboard into keys. A pure object:
// the reader feeds it bytes as they arrive and tells it when the escape time-out
// passed with nothing more; it never reads a file descriptor or a clock.
//
// Every byte ends up in exactly one key, and the keys depend only on the bytes
// and on where timeout() was called, never on how the bytes were split into reads.
//
// - A lone Esc is Esc (27) once the time-out passes with nothing after it.
// - Esc followed at once by a character (or by another Esc) is an Alt
//   combination: one key without a character for both. Esc Esc followed by a
//   sequence (Alt with an arrow on some terminals) is one such key for all of it.
// - A CSI (Esc [) or SS3 (Esc O) sequence is parameter bytes, intermediate bytes
//   and a final byte; it is looked up whole, and one that is not known is a key
//   without a character. '$' counts as a final byte (rxvt ends its Shift forms
//   with it). A byte that cannot continue a sequence ends it: the bytes before
//   it are one key without a character and the byte starts the next key.
// - When the time-out passes inside a sequence (Esc [ or Esc O alone included,
//   which is what Alt-[ and Alt-O send), the bytes so far are one key without
//   a character.
// - UTF-8 characters become their code page 437 codes; a character without a
//   code, or one whose code is a control code (1 to 31, so a typed symbol never
//   acts as an editing command), is a key without a character. A malformed
//   sequence (a stray continuation byte, an impossible lead byte, an overlong
//   or out-of-range encoding, a lead byte cut short by a byte that is not a
//   continuation) is one key without a character and never swallows the byte
//   that cut it short.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "core/keys/key.hpp"

namespace tasvenko {

// How long a lone Esc waits for the rest of a sequence. A terminal sends a
// sequence in one write, so its bytes arrive together even over a slow link;
// a person cannot type Esc and a second key this close together, so a longer
// wait would only make the Esc key feel sluggish.
inline constexpr int escapeTimeoutMilliseconds = 50;

class KeyDecoder {
  public:
    // eraseCharacter is the terminal's erase byte (usually 127 or 8): it and
    // byte 8 are Backspace. utf8 says whether bytes 128 to 255 form UTF-8
    // sequences or are Latin-1 characters.
    explicit KeyDecoder(std::uint8_t eraseCharacter = 127, bool utf8 = true);

    void add(std::uint8_t byte);
    // The escape time-out passed with nothing after the buffered bytes: a
    // lone Esc is the Esc key, an unfinished sequence becomes one key now.
    void timeout();

    // The next complete key, if there is one.
    std::optional<Key> next();
    // A complete key or any buffered bytes: a key is waiting.
    bool hasPending() const;
    // Bytes are buffered that do not form a key yet (a lone Esc, part of an
    // escape sequence or of a UTF-8 character): the reader must wait at most
    // the escape time-out for more, then call timeout().
    bool awaitingMore() const;
    // Drops every buffered byte and every complete key.
    void discard();

    // A sequence longer than this is still consumed whole, but its bytes are
    // no longer kept: it can only be a key without a character.
    static constexpr std::size_t maxSequenceBytes = 32;

  private:
    enum class OverlongPart : std::uint8_t { none, parameters, intermediates };

    void decodeBuffered(bool timedOut);
    bool continueOverlong(std::uint8_t byte);

    std::uint8_t eraseCharacter_;
    bool utf8_;
    std::vector<std::uint8_t> buffered_;  // the bytes of one unfinished key
    OverlongPart overlong_ = OverlongPart::none;
    std::deque<Key> keys_;
};

}  // namespace tasvenko
