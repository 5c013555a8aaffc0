#include "core/keys/key_decoder.hpp"

#include <array>
#include <string_view>

#include "core/keys/key_table.hpp"
#include "core/text/utf8.hpp"

namespace tasvenko {

namespace {

constexpr std::uint8_t escape = 27;
constexpr std::uint8_t backspace = 8;

struct KeySequence {
    std::string_view bytes;
    KeyCode code;
};

// The sequences of xterm (normal and application cursor mode, old and new
// modifier forms), VT220, the Linux console and rxvt. Modified forms that the
// line editor has no use for (Shift or Alt with an arrow, Shift-F1, ...) are
// not listed: like every unknown sequence they are keys without a character.
constexpr std::array<KeySequence, 62> keySequences{{
    {"\x1b[A", KeyCode::up},
    {"\x1bOA", KeyCode::up},
    {"\x1b[B", KeyCode::down},
    {"\x1bOB", KeyCode::down},
    {"\x1b[C", KeyCode::right},
    {"\x1bOC", KeyCode::right},
    {"\x1b[D", KeyCode::left},
    {"\x1bOD", KeyCode::left},

    {"\x1b[1;5C", KeyCode::ctrlRight},
    {"\x1b[5C", KeyCode::ctrlRight},
    {"\x1bO5C", KeyCode::ctrlRight},
    {"\x1bOc", KeyCode::ctrlRight},
    {"\x1b[1;5D", KeyCode::ctrlLeft},
    {"\x1b[5D", KeyCode::ctrlLeft},
    {"\x1bO5D", KeyCode::ctrlLeft},
    {"\x1bOd", KeyCode::ctrlLeft},

    {"\x1b[H", KeyCode::home},
    {"\x1bOH", KeyCode::home},
    {"\x1b[1~", KeyCode::home},
    {"\x1b[7~", KeyCode::home},
    {"\x1b[F", KeyCode::end},
    {"\x1bOF", KeyCode::end},
    {"\x1b[4~", KeyCode::end},
    {"\x1b[8~", KeyCode::end},

    {"\x1b[1;5H", KeyCode::ctrlHome},
    {"\x1b[5H", KeyCode::ctrlHome},
    {"\x1bO5H", KeyCode::ctrlHome},
    {"\x1b[1;5~", KeyCode::ctrlHome},
    {"\x1b[7^", KeyCode::ctrlHome},
    {"\x1b[1;5F", KeyCode::ctrlEnd},
    {"\x1b[5F", KeyCode::ctrlEnd},
    {"\x1bO5F", KeyCode::ctrlEnd},
    {"\x1b[4;5~", KeyCode::ctrlEnd},
    {"\x1b[8^", KeyCode::ctrlEnd},

    {"\x1b[2~", KeyCode::insert},
    {"\x1b[3~", KeyCode::del},
    {"\x1b[5~", KeyCode::pageUp},
    {"\x1b[6~", KeyCode::pageDown},
    {"\x1b[6;5~", KeyCode::ctrlPageDown},
    {"\x1b[6^", KeyCode::ctrlPageDown},

    {"\x1b[Z", KeyCode::shiftTab},

    {"\x1bOP", KeyCode::f1},
    {"\x1b[11~", KeyCode::f1},
    {"\x1b[[A", KeyCode::f1},
    {"\x1bOQ", KeyCode::f2},
    {"\x1b[12~", KeyCode::f2},
    {"\x1b[[B", KeyCode::f2},
    {"\x1bOR", KeyCode::f3},
    {"\x1b[13~", KeyCode::f3},
    {"\x1b[[C", KeyCode::f3},
    {"\x1bOS", KeyCode::f4},
    {"\x1b[14~", KeyCode::f4},
    {"\x1b[[D", KeyCode::f4},
    {"\x1b[15~", KeyCode::f5},
    {"\x1b[[E", KeyCode::f5},
    {"\x1b[17~", KeyCode::f6},
    {"\x1b[18~", KeyCode::f7},
    {"\x1b[19~", KeyCode::f8},
    {"\x1b[20~", KeyCode::f9},
    {"\x1b[21~", KeyCode::f10},
    {"\x1b[23~", KeyCode::f11},
    {"\x1b[24~", KeyCode::f12},
}};

// The outcome of decoding from the front of the buffered bytes: either they do
// not form a key yet, or the first `length` bytes are `key`.
struct Decoding {
    bool complete = false;
    Key key;
    std::size_t length = 0;
};

constexpr Decoding unfinished() {
    return Decoding{};
}
constexpr Decoding decoded(Key key, std::size_t length) {
    return Decoding{true, key, length};
}
constexpr Decoding noCharacter(std::size_t length) {
    return decoded(Key::of(KeyCode::noCharacter), length);
}

struct Bytes {
    const std::uint8_t* data;
    std::size_t size;

    Bytes from(std::size_t offset) const { return Bytes{data + offset, size - offset}; }
};

bool isParameterByte(std::uint8_t b) {
    return b >= 0x30 && b <= 0x3f;
}
bool isIntermediateByte(std::uint8_t b) {
    return b >= 0x20 && b <= 0x2f && b != '$';
}
bool isFinalByte(std::uint8_t b) {
    return (b >= 0x40 && b <= 0x7e) || b == '$';
}
bool startsSequence(std::uint8_t b) {
    return b == '[' || b == 'O';
}

Key knownSequence(Bytes sequence) {
    const std::string_view bytes(reinterpret_cast<const char*>(sequence.data), sequence.size);
    for (const KeySequence& known : keySequences) {
        if (known.bytes == bytes) return Key::of(known.code);
    }
    return Key::of(KeyCode::noCharacter);
}

// Esc [ or Esc O, parameter bytes, intermediate bytes, a final byte. The Linux
// console's function keys, Esc [ [ and one letter, are the one exception.
Decoding decodeSequence(Bytes bytes, bool timedOut) {
    const bool linuxFunctionKey = bytes.data[1] == '[' && bytes.size > 2 && bytes.data[2] == '[';
    if (linuxFunctionKey) {
        if (bytes.size == 3) return timedOut ? noCharacter(3) : unfinished();
        if (!isFinalByte(bytes.data[3])) return noCharacter(3);
        return decoded(knownSequence(Bytes{bytes.data, 4}), 4);
    }
    bool inIntermediates = false;
    for (std::size_t i = 2; i < bytes.size; ++i) {
        const std::uint8_t b = bytes.data[i];
        if (isFinalByte(b)) return decoded(knownSequence(Bytes{bytes.data, i + 1}), i + 1);
        if (isIntermediateByte(b)) {
            inIntermediates = true;
        } else if (!isParameterByte(b) || inIntermediates) {
            return noCharacter(i);
        }
    }
    return timedOut ? noCharacter(bytes.size) : unfinished();
}

// A character in UTF-8, or no character for a malformed sequence.
Decoding decodeUtf8Character(Bytes bytes, bool timedOut) {
    const Utf8Decoding utf8 = decodeUtf8(bytes.data, bytes.size);
    switch (utf8.status) {
        case Utf8Status::complete: return decoded(characterKey(utf8.character), utf8.length);
        case Utf8Status::incomplete: return timedOut ? noCharacter(utf8.length) : unfinished();
        case Utf8Status::malformed: break;
    }
    return noCharacter(utf8.length);
}

struct Settings {
    std::uint8_t eraseCharacter;
    bool utf8;
};

Key singleByteKey(std::uint8_t b, Settings settings) {
    if (b == 0) return Key::of(KeyCode::noCharacter);
    if (b == backspace || b == settings.eraseCharacter) return Key::character(backspace);
    if (b < 128) return Key::character(b);
    return characterKey(b);  // Latin-1
}

// Esc alone, Esc starting a sequence, or Esc in front of another key (Alt).
Decoding decodeEscape(Bytes bytes, bool timedOut, Settings settings) {
    if (bytes.size == 1) return timedOut ? decoded(Key::character(escape), 1) : unfinished();
    const std::uint8_t second = bytes.data[1];
    if (startsSequence(second)) return decodeSequence(bytes, timedOut);
    Decoding combined;
    if (second == escape) {
        // Esc Esc is Alt-Esc unless the second Esc starts a sequence.
        if (bytes.size == 2) return timedOut ? noCharacter(2) : unfinished();
        if (!startsSequence(bytes.data[2])) return noCharacter(2);
        combined = decodeSequence(bytes.from(1), timedOut);
    } else if (second >= 128 && settings.utf8) {
        combined = decodeUtf8Character(bytes.from(1), timedOut);
    } else {
        combined = noCharacter(1);
    }
    return combined.complete ? noCharacter(1 + combined.length) : unfinished();
}

Decoding decodeKey(Bytes bytes, bool timedOut, Settings settings) {
    const std::uint8_t first = bytes.data[0];
    if (first == escape) return decodeEscape(bytes, timedOut, settings);
    if (first >= 128 && settings.utf8) return decodeUtf8Character(bytes, timedOut);
    return decoded(singleByteKey(first, settings), 1);
}

}  // namespace

KeyDecoder::KeyDecoder(std::uint8_t eraseCharacter, bool utf8)
    : eraseCharacter_(eraseCharacter), utf8_(utf8) {}

void KeyDecoder::add(std::uint8_t byte) {
    if (overlong_ != OverlongPart::none && continueOverlong(byte)) return;
    buffered_.push_back(byte);
    decodeBuffered(false);
    if (buffered_.size() > maxSequenceBytes) {
        // Only an escape sequence grows this long; what is left to read of it
        // is decided by whether its last byte was an intermediate byte.
        overlong_ = isIntermediateByte(buffered_.back()) ? OverlongPart::intermediates
                                                         : OverlongPart::parameters;
        buffered_.clear();
    }
}

// Follows an escape sequence whose bytes were dropped, as decodeSequence
// would; returns whether the byte belonged to it.
bool KeyDecoder::continueOverlong(std::uint8_t byte) {
    const bool parameter = isParameterByte(byte) && overlong_ == OverlongPart::parameters;
    if (parameter) return true;
    if (isIntermediateByte(byte)) {
        overlong_ = OverlongPart::intermediates;
        return true;
    }
    overlong_ = OverlongPart::none;
    keys_.push_back(Key::of(KeyCode::noCharacter));
    return isFinalByte(byte);
}

void KeyDecoder::timeout() {
    if (overlong_ != OverlongPart::none) {
        overlong_ = OverlongPart::none;
        keys_.push_back(Key::of(KeyCode::noCharacter));
    }
    decodeBuffered(true);
}

void KeyDecoder::decodeBuffered(bool timedOut) {
    const Settings settings{eraseCharacter_, utf8_};
    std::size_t start = 0;
    while (start < buffered_.size()) {
        const Bytes rest{buffered_.data() + start, buffered_.size() - start};
        const Decoding decoding = decodeKey(rest, timedOut, settings);
        if (!decoding.complete) break;
        keys_.push_back(decoding.key);
        start += decoding.length;
    }
    buffered_.erase(buffered_.begin(), buffered_.begin() + static_cast<std::ptrdiff_t>(start));
}

std::optional<Key> KeyDecoder::next() {
    if (keys_.empty()) return std::nullopt;
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

bool KeyDecoder::hasPending() const {
    return !keys_.empty() || awaitingMore();
}

bool KeyDecoder::awaitingMore() const {
    return !buffered_.empty() || overlong_ != OverlongPart::none;
}

void KeyDecoder::discard() {
    buffered_.clear();
    overlong_ = OverlongPart::none;
    keys_.clear();
}

}  // namespace tasvenko
