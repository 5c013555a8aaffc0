/*
 * Feeds raw terminal bytes to a KeyDecoder and compares the keys that come out, across escape
 * sequences, single bytes, UTF-8, Latin-1 and broken or endless input. Bytes go in through add, a
 * pause in the input is reported by timeout, and next hands out finished keys in order until it
 * returns nothing. The tables run through decode, which uses a fresh decoder for each row and
 * requires that nothing is left pending. The other tests call the decoder directly to watch its
 * state between calls. Input without a usable key yields noCharacter rather than nothing.
 */
#include "core/keys/key_decoder.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/keys/key_name.hpp"
#include "support/hex_bytes.hpp"

namespace tasvenko {

// GoogleTest finds this by argument-dependent lookup, so it stays in Key's namespace, outside the
// unnamed one. Failures then name the keys.
void PrintTo(Key key, std::ostream* out) {
    *out << keyName(key);
}

namespace {

using Keys = std::vector<Key>;
using testing::hexBytes;

// The expected key for input that is understood or consumed but has no use, such as Shift-Right,
// byte 0 or a malformed character.
constexpr Key none = Key::of(KeyCode::noCharacter);
constexpr Key esc = Key::character(27);
constexpr Key chr(char c) {
    return Key::character(static_cast<std::uint8_t>(c));
}
constexpr Key code(std::uint8_t c) {
    return Key::character(c);
}
constexpr Key of(KeyCode keyCode) {
    return Key::of(keyCode);
}

void feed(KeyDecoder& decoder, std::string_view bytes) {
    // Taken as unsigned char, so 0xc3 arrives as 195 and not as a negative number.
    for (unsigned char b : bytes) decoder.add(b);
}

Keys drain(KeyDecoder& decoder) {
    // next returns an empty optional when no finished key is left; the bytes of an unfinished one
    // stay in the decoder.
    Keys keys;
    while (std::optional<Key> key = decoder.next()) keys.push_back(*key);
    return keys;
}

// The keys of the bytes, with the time-out passing after the last byte when
// `timedOut`; nothing may be left over.
Keys decode(std::string_view bytes, bool timedOut = false, KeyDecoder decoder = KeyDecoder()) {
    feed(decoder, bytes);
    // Comes after the last byte, so it settles just the unfinished tail. A table row that ends
    // inside a sequence needs timedOut, or the pending check below fails.
    if (timedOut) decoder.timeout();
    Keys keys = drain(decoder);
    EXPECT_FALSE(decoder.hasPending()) << "bytes left over";
    return keys;
}

struct SequenceCase {
    std::string_view bytes;
    Key key;
};

// Each sequence is one key; the byte after it is a key of its own.
TEST(KeyDecoderTest, SequencesOfEachTerminalFamily) {
    const SequenceCase cases[] = {
        // xterm normal and application cursor mode, Linux console
        {"\x1b[A", of(KeyCode::up)},
        {"\x1bOA", of(KeyCode::up)},
        {"\x1b[B", of(KeyCode::down)},
        {"\x1bOB", of(KeyCode::down)},
        {"\x1b[C", of(KeyCode::right)},
        {"\x1bOC", of(KeyCode::right)},
        {"\x1b[D", of(KeyCode::left)},
        {"\x1bOD", of(KeyCode::left)},
        // Ctrl-arrows: xterm, old xterm, rxvt
        {"\x1b[1;5C", of(KeyCode::ctrlRight)},
        {"\x1b[5C", of(KeyCode::ctrlRight)},
        {"\x1bO5C", of(KeyCode::ctrlRight)},
        {"\x1bOc", of(KeyCode::ctrlRight)},
        {"\x1b[1;5D", of(KeyCode::ctrlLeft)},
        {"\x1b[5D", of(KeyCode::ctrlLeft)},
        {"\x1bO5D", of(KeyCode::ctrlLeft)},
        {"\x1bOd", of(KeyCode::ctrlLeft)},
        // Home and End: xterm, VT220 and Linux console, rxvt
        {"\x1b[H", of(KeyCode::home)},
        {"\x1bOH", of(KeyCode::home)},
        {"\x1b[1~", of(KeyCode::home)},
        {"\x1b[7~", of(KeyCode::home)},
        {"\x1b[F", of(KeyCode::end)},
        {"\x1bOF", of(KeyCode::end)},
        {"\x1b[4~", of(KeyCode::end)},
        {"\x1b[8~", of(KeyCode::end)},
        {"\x1b[1;5H", of(KeyCode::ctrlHome)},
        {"\x1b[1;5~", of(KeyCode::ctrlHome)},
        {"\x1b[7^", of(KeyCode::ctrlHome)},
        {"\x1b[1;5F", of(KeyCode::ctrlEnd)},
        {"\x1b[4;5~", of(KeyCode::ctrlEnd)},
        {"\x1b[8^", of(KeyCode::ctrlEnd)},
        // the editing block
        {"\x1b[2~", of(KeyCode::insert)},
        {"\x1b[3~", of(KeyCode::del)},
        {"\x1b[5~", of(KeyCode::pageUp)},
        {"\x1b[6~", of(KeyCode::pageDown)},
        {"\x1b[6;5~", of(KeyCode::ctrlPageDown)},
        {"\x1b[6^", of(KeyCode::ctrlPageDown)},
        {"\x1b[Z", of(KeyCode::shiftTab)},
        // function keys: VT100/xterm SS3, VT220/rxvt CSI n ~, Linux console
        {"\x1bOP", of(KeyCode::f1)},
        {"\x1bOQ", of(KeyCode::f2)},
        {"\x1bOR", of(KeyCode::f3)},
        {"\x1bOS", of(KeyCode::f4)},
        {"\x1b[11~", of(KeyCode::f1)},
        {"\x1b[12~", of(KeyCode::f2)},
        {"\x1b[13~", of(KeyCode::f3)},
        {"\x1b[14~", of(KeyCode::f4)},
        {"\x1b[15~", of(KeyCode::f5)},
        {"\x1b[17~", of(KeyCode::f6)},
        {"\x1b[18~", of(KeyCode::f7)},
        {"\x1b[19~", of(KeyCode::f8)},
        {"\x1b[20~", of(KeyCode::f9)},
        {"\x1b[21~", of(KeyCode::f10)},
        {"\x1b[23~", of(KeyCode::f11)},
        {"\x1b[24~", of(KeyCode::f12)},
        {"\x1b[[A", of(KeyCode::f1)},
        {"\x1b[[B", of(KeyCode::f2)},
        {"\x1b[[C", of(KeyCode::f3)},
        {"\x1b[[D", of(KeyCode::f4)},
        {"\x1b[[E", of(KeyCode::f5)},
        // known keys the line editor has no use for
        {"\x1b[1;2C", none},   // Shift-Right
        {"\x1b[1;3D", none},   // Alt-Left
        {"\x1b[1;5A", none},   // Ctrl-Up
        {"\x1b[1;2H", none},   // Shift-Home
        {"\x1b[1;2P", none},   // Shift-F1
        {"\x1b[15;5~", none},  // Ctrl-F5
        {"\x1b[24;2~", none},  // Shift-F12
        {"\x1b[c", none},      // rxvt Shift-Right
        {"\x1bOa", none},      // rxvt Ctrl-Up
        {"\x1b[2$", none},     // rxvt Shift-Ins
        {"\x1b[11^", none},    // rxvt Ctrl-F1
        {"\x1b[[F", none},     // no such Linux console key
        // unknown sequences
        {"\x1b[200~", none},
        {"\x1b[?1;2c", none},
        {"\x1b[1 q", none},  // an intermediate byte
        {"\x1b[!p", none},
        {"\x1bOz", none},
        {"\x1bO2;3x", none},
        {"\x1b[@", none},
    };
    for (const SequenceCase& row : cases) {
        SCOPED_TRACE(hexBytes(row.bytes));
        // The added 'x' catches both errors of length: a decoder that stops early gives extra
        // keys, one that reads too far swallows the 'x'. No time-out is sent, so the last byte
        // alone must finish the sequence.
        EXPECT_EQ(decode(std::string(row.bytes) + "x"), (Keys{row.key, chr('x')}));
    }
}

struct ByteCase {
    std::uint8_t byte;
    std::uint8_t eraseCharacter;
    Key key;
};

TEST(KeyDecoderTest, SingleBytesAndTheEraseCharacter) {
    // The erase character comes out as 8 whichever byte it is: 127 gives 8 when the erase
    // character is 127, but stays 127 when it is 8. Byte 0 stays noCharacter even with the erase
    // character 0, so a switched-off one does not act as a backspace.
    const ByteCase cases[] = {
        {0, 127, none},       {1, 127, code(1)},    {3, 127, code(3)},
        {8, 127, code(8)},    {127, 127, code(8)},  {8, 8, code(8)},
        {127, 8, code(127)},  {9, 127, code(9)},    {10, 127, code(10)},
        {13, 127, code(13)},  {28, 127, code(28)},  {31, 127, code(31)},
        {' ', 127, chr(' ')}, {'A', 127, chr('A')}, {'~', 127, chr('~')},
        {0, 0, none},  // an erase character switched off reads as 0
    };
    for (const ByteCase& row : cases) {
        SCOPED_TRACE("byte " + std::to_string(row.byte) + ", erase character " +
                     std::to_string(row.eraseCharacter));
        // Built by length, since a literal holding byte 0 would be read as empty.
        const std::string bytes(1, static_cast<char>(row.byte));
        EXPECT_EQ(decode(bytes, false, KeyDecoder(row.eraseCharacter)), Keys{row.key});
    }
}

struct KeysCase {
    std::string bytes;
    bool timedOut;
    Keys keys;
};

TEST(KeyDecoderTest, EscAloneAltCombinationsAndCutSequences) {
    // ESC followed by another key is one Alt combination, and pairs are formed from the left.
    // "\x1b\x1b\x1b[A" is Alt-Esc, then ESC [ A, so it gives noCharacter and up, while
    // "\x1b\x1b[A" is ESC before a whole sequence and gives a single key. A byte that cuts a
    // sequence off is read afresh: in "\x1b[1\r" the start gives noCharacter and the return still
    // gives 13.
    const std::vector<KeysCase> cases = {
        {"\x1b", true, {esc}},
        {"\x1b\x1b", true, {none}},  // Alt-Esc
        {"\x1bx", false, {none}},
        {"\x1bxy", false, {none, chr('y')}},
        {"\x1b\x7f", false, {none}},  // Alt-Backspace
        {"\x1b\r", false, {none}},
        {"\x1b\x1bz", false, {none, chr('z')}},
        {"\x1b\x1b\x1b", true, {none, esc}},
        {"\x1b\x1b[A", false, {none}},  // Alt-Up as rxvt sends it
        {"\x1b\x1b\x1b[A", false, {none, of(KeyCode::up)}},
        {"\x1b\xc3\xa9", false, {none}},  // Alt-é
        {"\x1b\xc3z", false, {none, chr('z')}},
        // the time-out inside a sequence: what is there is one key
        {"\x1b[", true, {none}},  // Alt-[
        {"\x1bO", true, {none}},  // Alt-O
        {"\x1b[1;5", true, {none}},
        {"\x1b[[", true, {none}},
        {"\x1b\x1b[", true, {none}},
        {"\x1b\xe2\x94", true, {none}},
        // a byte that cannot continue a sequence starts the next key
        {"\x1b[1\r", false, {none, code(13)}},
        {"\x1b[\x1b[A", false, {none, of(KeyCode::up)}},
        {"\x1b[1 2~", false, {none, chr('2'), chr('~')}},  // parameter after intermediate
        {"\x1b[[\x7f", false, {none, code(8)}},
        {"\x1bO\xc3\xa9", false, {none, code(130)}},
        {"\x1b\x1b[1\r", false, {none, code(13)}},
    };
    for (const KeysCase& row : cases) {
        SCOPED_TRACE(hexBytes(row.bytes) + (row.timedOut ? "+ time-out" : ""));
        EXPECT_EQ(decode(row.bytes, row.timedOut), row.keys);
    }
}

TEST(KeyDecoderTest, TheTimeOutSeparatesEscFromWhatFollows) {
    KeyDecoder decoder;
    decoder.add(0x1b);
    // ESC may open a sequence, so no key is given until the time-out decides. After it, "[A" is
    // two plain characters; without it the three bytes would be up.
    EXPECT_FALSE(decoder.next());
    decoder.timeout();
    feed(decoder, "[A");
    EXPECT_EQ(drain(decoder), (Keys{esc, chr('['), chr('A')}));

    // Each ESC is settled by its own time-out before the next arrives, giving two keys; sent
    // together they would be Alt-Esc, one noCharacter.
    feed(decoder, "\x1b");
    decoder.timeout();
    feed(decoder, "\x1b");
    decoder.timeout();
    EXPECT_EQ(drain(decoder), (Keys{esc, esc}));
}

TEST(KeyDecoderTest, ATimeOutWithNothingBufferedChangesNothing) {
    KeyDecoder decoder;
    decoder.timeout();
    feed(decoder, "a\x1b[A");
    decoder.timeout();
    EXPECT_EQ(drain(decoder), (Keys{chr('a'), of(KeyCode::up)}));
}

TEST(KeyDecoderTest, ASequenceSplitAcrossReadsIsOneKey) {
    KeyDecoder decoder;
    feed(decoder, "a\x1b");
    EXPECT_EQ(decoder.next(), chr('a'));
    EXPECT_FALSE(decoder.next());
    feed(decoder, "[1;");
    EXPECT_FALSE(decoder.next());
    EXPECT_TRUE(decoder.awaitingMore());
    feed(decoder, "5");
    EXPECT_FALSE(decoder.next());
    // 'C' finishes "\x1b[1;5C" while 0xe2 opens a three-byte character, so one key is ready and
    // one is still awaited.
    feed(decoder, "C\xe2");
    EXPECT_EQ(decoder.next(), of(KeyCode::ctrlRight));
    EXPECT_FALSE(decoder.next());
    feed(decoder, "\x94");
    EXPECT_FALSE(decoder.next());
    feed(decoder, "\x80");
    EXPECT_EQ(drain(decoder), Keys{code(196)});
    EXPECT_FALSE(decoder.hasPending());
}

TEST(KeyDecoderTest, Utf8CharactersAndMalformedInput) {
    // A malformed sequence of the right length is one noCharacter, such as the overlong
    // "\xe0\x80\xaf"; a byte that cannot continue it starts anew, so "\xc3\xc3\xa9" gives
    // noCharacter, then 130. Characters whose code is below 32 give noCharacter, so that ♪ is not
    // taken for Enter. ⌂ stays 127 although 127 is the erase character here: that rule applies to
    // the raw byte. In new rows, mind that a \x escape takes in any hex digits right behind it.
    const std::vector<KeysCase> cases = {
        {"\xc3\xa9", false, {code(130)}},      // é
        {"\xc3\xbc", false, {code(129)}},      // ü
        {"\xe2\x94\x80", false, {code(196)}},  // ─
        {"\xe2\x95\x90", false, {code(205)}},  // ═
        {"\xc2\xa0", false, {code(255)}},      // no-break space
        {"\xe2\x8c\x82", false, {code(127)}},  // ⌂
        {"\xe2\x82\xac", false, {none}},       // € has no code
        {"\xf0\x9f\x98\x80", false, {none}},   // an emoji
        {"\xc2\xa7", false, {none}},           // § has code 21, a control code
        {"\xe2\x99\xaa", false, {none}},       // ♪ has code 13
        {"\x80", false, {none}},               // stray continuation
        {"\xbfz", false, {none, chr('z')}},
        {"\xa9\xa9", false, {none, none}},
        {"\xc3z", false, {none, chr('z')}},  // cut short
        {"\xe2\x94z", false, {none, chr('z')}},
        {"\xc3\xc3\xa9", false, {none, code(130)}},
        {"\xe2\x94\x1b[A", false, {none, of(KeyCode::up)}},
        {"\xc3", true, {none}},  // cut short by the time-out
        {"\xf0\x9f\x98", true, {none}},
        {"\xc0\xaf", false, {none}},  // overlong
        {"\xc1\xbf", false, {none}},
        {"\xe0\x80\xaf", false, {none}},
        {"\xf0\x80\x80\xaf", false, {none}},
        {"\xed\xa0\x80", false, {none}},      // surrogate
        {"\xf4\x90\x80\x80", false, {none}},  // beyond U+10FFFF
        {"\xf7\xbf\xbf\xbf", false, {none}},
        {"\xf8z", false, {none, chr('z')}},  // no such lead byte
        {"\xff\xfe", false, {none, none}},
    };
    for (const KeysCase& row : cases) {
        SCOPED_TRACE(hexBytes(row.bytes) + (row.timedOut ? "+ time-out" : ""));
        EXPECT_EQ(decode(row.bytes, row.timedOut), row.keys);
    }
}

TEST(KeyDecoderTest, Latin1WhenNotUtf8) {
    const std::vector<KeysCase> cases = {
        {"\xe9z", false, {code(130), chr('z')}},  // é
        {"\xb0", false, {code(248)}},             // °
        {"\xf1", false, {code(164)}},             // ñ
        {"\xc3\xa9", false, {none, none}},        // Ã and © have no code
        {"\x9b", false, {none}},                  // a C1 control
        {"\xa7", false, {none}},                  // § has code 21
        {"\x1b\xe9", false, {none}},              // Alt-é
    };
    for (const KeysCase& row : cases) {
        SCOPED_TRACE(hexBytes(row.bytes));
        // With false, each byte above 127 is a character by itself: "\xc3\xa9" gives two keys here
        // and one, 130, in the UTF-8 table.
        EXPECT_EQ(decode(row.bytes, row.timedOut, KeyDecoder(127, false)), row.keys);
    }
}

TEST(KeyDecoderTest, EndlessSequencesAreConsumedAsOneKey) {
    const std::string parameters(10000, '1');
    const std::string intermediates(10000, ' ');
    std::string repeatedModifier;
    // Makes 80 parameter bytes before "5C"; the result is noCharacter, although "\x1b[1;5C" is
    // ctrlRight.
    for (int i = 0; i < 40; ++i) repeatedModifier += "1;";
    const std::vector<KeysCase> cases = {
        {"\x1b[" + parameters + "Cx", false, {none, chr('x')}},
        {"\x1bO" + parameters + "P", false, {none}},
        {"\x1b[" + parameters + "\r", false, {none, code(13)}},
        {"\x1b[" + parameters, true, {none}},
        {"\x1b[1" + intermediates + "~", false, {none}},
        {"\x1b[1" + intermediates + "2", false, {none, chr('2')}},
        {"\x1b[" + parameters + intermediates + "\x1b[A", false, {none, of(KeyCode::up)}},
        {"\x1b\x1b[" + parameters + "A", false, {none}},
        {"\x1b[" + repeatedModifier + "5C", false, {none}},
    };
    for (const KeysCase& row : cases) {
        // Names a row by its first 8 bytes and its length, to keep the 10000-byte rows out of the
        // failure text.
        SCOPED_TRACE(hexBytes(row.bytes.substr(0, 8)) + "... " + std::to_string(row.bytes.size()) +
                     " bytes");
        EXPECT_EQ(decode(row.bytes, row.timedOut), row.keys);
    }
}

TEST(KeyDecoderTest, PendingAndAwaitingMore) {
    KeyDecoder decoder;
    EXPECT_FALSE(decoder.hasPending());
    EXPECT_FALSE(decoder.awaitingMore());

    // A finished key counts as pending until next takes it, but awaits nothing; an unfinished
    // sequence does both.
    decoder.add('a');
    EXPECT_TRUE(decoder.hasPending());
    EXPECT_FALSE(decoder.awaitingMore());
    decoder.next();
    EXPECT_FALSE(decoder.hasPending());

    for (std::string_view partial : {"\x1b", "\x1b[", "\x1b[1;", "\x1bO", "\x1b[[", "\xe2\x94"}) {
        SCOPED_TRACE(hexBytes(partial));
        feed(decoder, partial);
        EXPECT_TRUE(decoder.hasPending());
        EXPECT_TRUE(decoder.awaitingMore());
        EXPECT_FALSE(decoder.next());
        // The time-out turns each partial into one key, and taking it leaves the shared decoder
        // empty for the next round.
        decoder.timeout();
        EXPECT_TRUE(decoder.next());
        EXPECT_FALSE(decoder.hasPending());
    }

    // A long run of parameters must still count as unfinished until its final byte.
    feed(decoder, "\x1b[" + std::string(1000, '1'));
    EXPECT_TRUE(decoder.awaitingMore());
    decoder.add('~');
    EXPECT_FALSE(decoder.awaitingMore());
    EXPECT_TRUE(decoder.hasPending());
}

TEST(KeyDecoderTest, DiscardDropsKeysAndUnfinishedSequences) {
    for (std::string_view typedAhead : {"ab\x1b[1", "\x1b", "x\xe2\x94",
                                        "\x1b[1;11111111111111111111"
                                        "111111111111111111111"}) {
        SCOPED_TRACE(hexBytes(typedAhead));
        KeyDecoder decoder;
        feed(decoder, typedAhead);
        decoder.discard();
        EXPECT_FALSE(decoder.hasPending());
        EXPECT_FALSE(decoder.awaitingMore());
        EXPECT_FALSE(decoder.next());
        // Shows that no state outlives the discard: after a kept ESC, 'A' would be swallowed as
        // Alt-A, and after half a character it would come behind an extra noCharacter. 0x80 alone
        // is a stray byte.
        feed(decoder, "A\x80");
        EXPECT_EQ(drain(decoder), (Keys{chr('A'), none}));
    }
}

}  // namespace
}  // namespace tasvenko
