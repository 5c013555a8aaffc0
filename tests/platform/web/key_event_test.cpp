// The browser's keyboard events against the key table of line entry, one row
// per event, and pasted text as typed keys.

#include "platform/web/key_event.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/keys/key_name.hpp"

namespace tasvenko {
namespace {

enum Modifiers : unsigned { none = 0, ctrl = 1, alt = 2, shift = 4, meta = 8, altGraph = 16 };

struct EventCase {
    const char* key;
    unsigned modifiers;
    std::optional<Key> expected;  // nothing: the browser keeps the event
    const char* code = "";
};

constexpr Key chr(std::uint8_t c) {
    return Key::character(c);
}
constexpr Key of(KeyCode code) {
    return Key::of(code);
}
constexpr Key noChar = Key::of(KeyCode::noCharacter);
constexpr std::optional<Key> browsers = std::nullopt;

std::string nameOf(std::optional<Key> key) {
    return key ? keyName(*key) : "the browser's";
}

const EventCase eventCases[] = {
    // Characters from `key`, as code page 437 codes.
    {"a", none, chr('a')},
    {"A", shift, chr('A')},
    {";", none, chr(';')},
    {" ", none, chr(' ')},
    {"\xc3\xa9", none, chr(130)},      // e acute
    {"\xc2\xbd", none, chr(171)},      // one half
    {"\xe2\x95\x94", none, chr(201)},  // a double frame corner
    {"\xe2\x82\xac", none, noChar},    // the euro sign has no code
    {"\xe2\x98\xba", none, noChar},    // a smiling face: its code 1 is never typed as Ctrl-A
    {"\xf0\x9f\x98\x80", none, noChar},
    {"e\xcc\x81", none, noChar},  // e and a combining accent: two characters, no code
    // Named keys.
    {"Enter", none, chr(13)},
    {"Enter", shift, chr(13)},
    {"Enter", ctrl, chr(10)},
    {"Backspace", none, chr(8)},
    {"Backspace", ctrl, chr(127)},
    {"Tab", none, chr(9)},
    {"Tab", shift, of(KeyCode::shiftTab)},
    {"Tab", ctrl, noChar},
    {"Escape", none, chr(27)},
    {"ArrowUp", none, of(KeyCode::up)},
    {"ArrowDown", none, of(KeyCode::down)},
    {"ArrowLeft", none, of(KeyCode::left)},
    {"ArrowLeft", shift, of(KeyCode::left)},
    {"ArrowRight", none, of(KeyCode::right)},
    {"ArrowLeft", ctrl, of(KeyCode::ctrlLeft)},
    {"ArrowRight", ctrl, of(KeyCode::ctrlRight)},
    {"ArrowUp", ctrl, noChar},
    {"Home", none, of(KeyCode::home)},
    {"End", none, of(KeyCode::end)},
    {"Home", ctrl, of(KeyCode::ctrlHome)},
    {"End", ctrl, of(KeyCode::ctrlEnd)},
    {"PageUp", none, of(KeyCode::pageUp)},
    {"PageDown", none, of(KeyCode::pageDown)},
    {"PageDown", ctrl, of(KeyCode::ctrlPageDown)},
    {"PageUp", ctrl, noChar},
    {"Insert", none, of(KeyCode::insert)},
    {"Delete", none, of(KeyCode::del)},
    {"F1", none, of(KeyCode::f1)},
    {"F5", none, of(KeyCode::f5)},
    {"F12", none, of(KeyCode::f12)},
    {"F1", shift, noChar},
    {"Pause", none, of(KeyCode::breakKey)},
    {"Cancel", ctrl, of(KeyCode::breakKey)},
    // Ctrl with a character: the control codes.
    {"a", ctrl, chr(1)},
    {"c", ctrl, chr(3)},
    {"T", ctrl | shift, chr(20)},
    {"z", ctrl, chr(26)},
    {"[", ctrl, chr(27)},
    {"\\", ctrl, chr(28)},
    {"]", ctrl, chr(29)},
    {"^", ctrl | shift, chr(30)},
    {"6", ctrl, chr(30)},
    {"_", ctrl | shift, chr(31)},
    {" ", ctrl, chr(32)},
    {"2", ctrl, noChar},
    {"\xd1\x81", ctrl, chr(3), "KeyC"},  // Cyrillic es, on the C key
    // Alt combinations beep; AltGr composes a character.
    {"a", alt, noChar},
    {"ArrowLeft", alt, noChar},
    {"a", ctrl | alt, noChar},
    {"@", ctrl | alt | altGraph, chr('@')},
    // The browser's: lone modifiers, compositions, keys a PC has no code for,
    // Meta combinations and the zoom keys.
    {"Shift", shift, browsers},
    {"Control", ctrl, browsers},
    {"Alt", alt, browsers},
    {"CapsLock", none, browsers},
    {"Dead", none, browsers},
    {"Unidentified", none, browsers},
    // A key without a name is its physical key's, where that names one.
    {"Unidentified", shift, of(KeyCode::shiftTab), "Tab"},
    {"Unidentified", none, of(KeyCode::f5), "F5"},
    {"Unidentified", none, browsers, "KeyA"},
    {"Unidentified", none, browsers, "Unidentified"},
    {"Process", none, browsers},
    {"AudioVolumeUp", none, browsers},
    {"c", meta, browsers},
    {"=", ctrl, browsers},
    {"+", ctrl | shift, browsers},
    {"-", ctrl, browsers},
    {"0", ctrl, browsers},
    {";", ctrl, browsers},
    {"", none, browsers},
};

TEST(KeyOfEvent, EachEventGivesTheKeyOfTheKeyTable) {
    for (const EventCase& c : eventCases) {
        KeyEvent event;
        event.key = c.key;
        event.code = c.code;
        event.ctrl = (c.modifiers & ctrl) != 0;
        event.alt = (c.modifiers & alt) != 0;
        event.shift = (c.modifiers & shift) != 0;
        event.meta = (c.modifiers & meta) != 0;
        event.altGraph = (c.modifiers & altGraph) != 0;
        SCOPED_TRACE(std::string("key \"") + c.key + "\" modifiers " + std::to_string(c.modifiers));
        EXPECT_EQ(nameOf(keyOfEvent(event)), nameOf(c.expected));
    }
}

TEST(KeysOfText, PastedTextIsTypedWithLineEndsAsEnter) {
    struct TextCase {
        const char* text;
        std::vector<Key> expected;
    };
    const TextCase cases[] = {
        {"12\r\n3", {chr('1'), chr('2'), chr(13), chr('3')}},
        {"a\nb\rc", {chr('a'), chr(13), chr('b'), chr(13), chr('c')}},
        {"\r\n\r\n", {chr(13), chr(13)}},
        {"1\t2", {chr('1'), chr(9), chr('2')}},
        // Other control characters are not typed: a paste cannot break off.
        {"\x03\x1b[A\x08\x7f"
         "5",
         {chr('['), chr('A'), chr('5')}},
        {"\xc3\xa9\xe2\x82\xac", {chr(130), noChar}},
        {"", {}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        std::vector<std::string> names;
        for (Key key : keysOfText(c.text)) names.push_back(keyName(key));
        std::vector<std::string> expected;
        for (Key key : c.expected) expected.push_back(keyName(key));
        EXPECT_EQ(names, expected);
    }
}

TEST(KeyEncoding, EveryKeyComesBackAsItWent) {
    for (int code = 0; code <= static_cast<int>(KeyCode::endOfInput); ++code) {
        for (int ch : {0, 1, 13, 127, 255}) {
            const Key key{static_cast<KeyCode>(code), static_cast<std::uint8_t>(ch)};
            const int encoded = encodeKey(key);
            EXPECT_GE(encoded, 0);
            EXPECT_EQ(decodeKey(encoded), key) << keyName(key) << " " << ch;
        }
    }
    EXPECT_EQ(encodeKey(std::nullopt), -1);
}

}  // namespace
}  // namespace tasvenko
