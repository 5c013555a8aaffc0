// Feeds the key decoder the same bytes once byte after byte and once in reads
// of sizes the input chooses, and checks that no key is lost or invented.
//
// Input: a settings byte (bit 0: Latin-1 rather than UTF-8, bit 1: erase
// character 8 rather than 127, bits 4-7: how many read sizes follow), the read
// sizes, then the bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/keys/key_decoder.hpp"

namespace {

using tasvenko::Key;
using tasvenko::KeyCode;
using tasvenko::KeyDecoder;

void check(bool condition) {
    if (!condition) std::abort();
}

void drainInto(KeyDecoder& decoder, std::vector<Key>& keys) {
    while (std::optional<Key> key = decoder.next()) keys.push_back(*key);
}

void finish(KeyDecoder& decoder, std::vector<Key>& keys) {
    decoder.timeout();
    drainInto(decoder, keys);
    check(!decoder.hasPending() && !decoder.awaitingMore());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t settings = data[0];
    const bool utf8 = (settings & 1) == 0;
    const std::uint8_t erase = (settings & 2) != 0 ? 8 : 127;
    std::size_t sizeCount = settings >> 4;
    if (sizeCount > size - 1) sizeCount = size - 1;
    const std::uint8_t* readSizes = data + 1;
    const std::uint8_t* bytes = readSizes + sizeCount;
    const std::size_t length = size - 1 - sizeCount;

    KeyDecoder whole(erase, utf8);
    std::vector<Key> expected;
    for (std::size_t i = 0; i < length; ++i) whole.add(bytes[i]);
    finish(whole, expected);

    KeyDecoder split(erase, utf8);
    std::vector<Key> keys;
    std::size_t offset = 0;
    for (std::size_t read = 0; offset < length; ++read) {
        const std::size_t wanted = sizeCount == 0 ? 1 : readSizes[read % sizeCount] % 17 + 1;
        for (std::size_t i = 0; i < wanted && offset < length; ++i) split.add(bytes[offset++]);
        // With nothing unfinished the time-out has nothing to decide.
        if (!split.awaitingMore()) split.timeout();
        if (read % 2 == 0) {
            drainInto(split, keys);
            check(split.hasPending() == split.awaitingMore());
        }
    }
    finish(split, keys);

    check(keys.size() == expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) check(keys[i] == expected[i]);
    // Every key takes at least one byte, and any byte makes at least one key.
    check(keys.size() <= length && (length == 0) == keys.empty());
    for (Key key : keys) {
        const bool isCharacter = key.code == KeyCode::character;
        check(isCharacter ? key.ch != 0 : key.ch == 0);
    }
    return 0;
}
