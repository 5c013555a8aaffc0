#pragma once
// UTF-8, both ways: what the terminal displays are sent and what terminals and
// pages type. One decoder for every reader, so that a malformed or overlong
// sequence means the same everywhere.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tasvenko {

// Appends the one to four bytes of `character`.
void appendUtf8(char32_t character, std::string& out);

enum class Utf8Status : std::uint8_t {
    complete,    // `character` is the decoded code point
    incomplete,  // the bytes end inside a sequence: more may follow
    malformed,   // no character: a bad lead, a missing continuation, an overlong
                 // form, a surrogate or a code point past U+10FFFF
};

struct Utf8Decoding {
    Utf8Status status;
    char32_t character;  // valid when complete
    // The bytes taken: the character's, those of the bad sequence up to the
    // byte that broke it (at least 1), or every byte when incomplete.
    std::size_t length;
};

bool isUtf8Continuation(std::uint8_t byte);

// The character at the start of `bytes` (size at least 1). A sequence ends
// early at a byte that is no continuation byte; that byte is not part of it.
Utf8Decoding decodeUtf8(const std::uint8_t* bytes, std::size_t size);

}  // namespace tasvenko
