/*
 * Feeds hand-built console key events to keysOfEvent and checks which key comes out and how many
 * times. Most tests are tables: pressed and released build the events, and expectCases runs each
 * one alone, so no case depends on the one before it. The last test runs whole sequences, with
 * deadPress for the dead keys, and compares the keys collected from each with the list it should
 * give. Keys are compared through keyName, so a failure prints names instead of raw values.
 */
#include "platform/windows/console_key_event.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/keys/key_name.hpp"

namespace tasvenko {
namespace {

namespace vk = virtual_key;
namespace ck = control_key;

constexpr std::uint32_t ctrl = ck::leftCtrl;
constexpr std::uint32_t alt = ck::leftAlt;
// AltGr arrives as right Alt together with left Ctrl. Both bits are needed: '@' with this state is
// a character, while 'a' with right Alt alone gives none.
constexpr std::uint32_t altGr = ck::rightAlt | ck::leftCtrl;
constexpr std::uint32_t shift = ck::shift;
// Tells the grey cursor keys from those on the keypad: with Alt, grey End is a key press, while
// keypad End belongs to a code being composed.
constexpr std::uint32_t grey = ck::enhancedKey;

// The character is a UTF-16 unit, and 0 means the key has none. The dead key mark is not set here;
// deadPress adds it.
ConsoleKeyEvent pressed(std::uint16_t virtualKey, char16_t character, std::uint32_t state = 0,
                        std::uint16_t repeat = 1) {
    return ConsoleKeyEvent{true, repeat, virtualKey, character, state};
}

// A release can carry a character too, and the one that ends Alt composing even gives a key.
ConsoleKeyEvent released(std::uint16_t virtualKey, char16_t character, std::uint32_t state = 0) {
    return ConsoleKeyEvent{false, 1, virtualKey, character, state};
}

// Not the same as no key at all: with count 1 the program receives a key that has no character,
// with count 0 it receives nothing.
constexpr Key none = Key::of(KeyCode::noCharacter);
// Takes a code page 437 code, not a Unicode one: e acute is U+00E9 in the event and 130 here.
constexpr Key code(std::uint8_t c) {
    return Key::character(c);
}
constexpr Key of(KeyCode keyCode) {
    return Key::of(keyCode);
}

struct Case {
    const char* what;
    ConsoleKeyEvent event;
    Key key;
    // Presses the single event stands for: 3 for an auto-repeat of 3, 0 when the event is no key.
    int count;
};

void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KeyPresses presses = keysOfEvent(c.event);
        EXPECT_EQ(presses.count, c.count);
        // Without a press there is no key to speak of, so the key in a row with count 0 is just a
        // filler.
        if (c.count > 0) {
            EXPECT_EQ(keyName(presses.key), keyName(c.key));
        }
    }
}

// The character decides, not the virtual key: '!' comes with virtual key '1', e acute with virtual
// key 0. A character outside code page 437 is still one press. A surrogate pair comes as two
// events but must be one key, so its first half counts 1 and its second 0.
TEST(ConsoleKeyEvent, CharactersComeFromTheCharacterAsCodePage437) {
    expectCases({
        {"a", pressed('A', u'a'), code('a'), 1},
        {"auto-repeat", pressed('A', u'a', 0, 3), code('a'), 3},
        {"a repeat count left at 0", pressed('A', u'a', 0, 0), code('a'), 1},
        {"e acute, with no virtual key", pressed(0, u'\u00e9'), code(130), 1},
        {"double horizontal box line", pressed(0, u'\u2550'), code(205), 1},
        {"no code page 437 code", pressed(0, u'\u20ac'), none, 1},
        {"the glyph of code 1 is not Ctrl-A", pressed(0, u'\u263a'), none, 1},
        {"AltGr with Q on a German layout", pressed('Q', u'@', altGr), code('@'), 1},
        {"Shift with a digit", pressed('1', u'!', shift), code('!'), 1},
        {"first half of a surrogate pair", pressed(0, u'\xd83d'), none, 1},
        {"second half of a surrogate pair", pressed(0, u'\xde00'), none, 0},
    });
}

// Characters below 32, and 127, are taken as codes, not looked up as glyphs. Esc with character 0
// has to be recognised by its virtual key. Ctrl-@ would be character 0, which means "no
// character", so it comes out as none.
TEST(ConsoleKeyEvent, ControlCharactersKeepTheirMeaning) {
    expectCases({
        {"Ctrl-A", pressed('A', 1, ctrl), code(1), 1},
        {"Ctrl-C", pressed('C', 3, ctrl), code(3), 1},
        {"right Ctrl-C", pressed('C', 3, ck::rightCtrl), code(3), 1},
        {"Enter", pressed(vk::enter, 13), code(13), 1},
        {"Ctrl-Enter", pressed(vk::enter, 10, ctrl), code(10), 1},
        {"Backspace", pressed(vk::back, 8), code(8), 1},
        {"Ctrl-Backspace", pressed(vk::back, 127, ctrl), code(127), 1},
        {"Tab", pressed(vk::tab, 9), code(9), 1},
        {"Esc", pressed(vk::escape, 27), code(27), 1},
        {"Esc without its character, as Wine sends it", pressed(vk::escape, 0), code(27), 1},
        {"Ctrl-]", pressed(0xDD, 29, ctrl), code(29), 1},
        {"Ctrl-@ has no character", pressed('2', 0, ctrl | shift), none, 1},
    });
}

// Here the virtual key and the modifiers choose the code together. A combination without a code of
// its own, such as Ctrl-PgUp, must not fall back to the plain key; it is one press of none.
// Shift-Tab does carry a character, 9, so Shift has to outrank it or the key would read as Tab.
TEST(ConsoleKeyEvent, KeysWithoutACharacterComeFromTheVirtualKey) {
    expectCases({
        {"Up", pressed(vk::up, 0, grey), of(KeyCode::up), 1},
        {"Down", pressed(vk::down, 0, grey), of(KeyCode::down), 1},
        {"Left", pressed(vk::left, 0, grey), of(KeyCode::left), 1},
        {"Right", pressed(vk::right, 0, grey), of(KeyCode::right), 1},
        {"Home", pressed(vk::home, 0, grey), of(KeyCode::home), 1},
        {"End", pressed(vk::end, 0, grey), of(KeyCode::end), 1},
        {"keypad End without Num Lock", pressed(vk::end, 0), of(KeyCode::end), 1},
        {"Ins", pressed(vk::insert, 0, grey), of(KeyCode::insert), 1},
        {"Del", pressed(vk::del, 0, grey), of(KeyCode::del), 1},
        {"PgUp", pressed(vk::prior, 0, grey), of(KeyCode::pageUp), 1},
        {"PgDn", pressed(vk::next, 0, grey), of(KeyCode::pageDown), 1},
        {"Ctrl-Left", pressed(vk::left, 0, grey | ctrl), of(KeyCode::ctrlLeft), 1},
        {"Ctrl-Right", pressed(vk::right, 0, grey | ctrl), of(KeyCode::ctrlRight), 1},
        {"Ctrl-Home", pressed(vk::home, 0, grey | ctrl), of(KeyCode::ctrlHome), 1},
        {"Ctrl-End", pressed(vk::end, 0, grey | ctrl), of(KeyCode::ctrlEnd), 1},
        {"Ctrl-PgDn", pressed(vk::next, 0, grey | ctrl), of(KeyCode::ctrlPageDown), 1},
        {"Ctrl-PgUp", pressed(vk::prior, 0, grey | ctrl), none, 1},
        {"Ctrl-Up", pressed(vk::up, 0, grey | ctrl), none, 1},
        {"Shift-Left", pressed(vk::left, 0, grey | shift), none, 1},
        {"Alt-Left", pressed(vk::left, 0, grey | alt), none, 1},
        {"Shift-Tab", pressed(vk::tab, 9, shift), of(KeyCode::shiftTab), 1},
        {"F1", pressed(vk::f1, 0), of(KeyCode::f1), 1},
        {"F12", pressed(vk::f12, 0), of(KeyCode::f12), 1},
        {"Ctrl-F1", pressed(vk::f1, 0, ctrl), none, 1},
        {"Shift-F5", pressed(vk::f1 + 4, 0, shift), none, 1},
        {"Ctrl-Break", pressed(vk::cancel, 0, ctrl), of(KeyCode::breakKey), 1},
        {"keypad 5 without Num Lock", pressed(vk::clear, 0), none, 1},
        {"a key the console does not know", pressed(0, 0), none, 1},
    });
}

// Alt takes the character away: 'a' with either Alt is one press of none, and so is character 1
// with Ctrl and left Alt.
TEST(ConsoleKeyEvent, AltCombinationsAreKeysWithoutACharacter) {
    expectCases({
        {"Alt-A", pressed('A', u'a', alt), none, 1},
        {"right Alt-A", pressed('A', u'a', ck::rightAlt), none, 1},
        {"Ctrl-Alt-A", pressed('A', 1, ctrl | alt), none, 1},
        {"Alt-F4", pressed(vk::f1 + 3, 0, alt), none, 1},
        {"grey End with Alt", pressed(vk::end, 0, grey | alt), none, 1},
    });
}

// With Alt held, keypad keys spell a character code, also with Num Lock off, when keypad 1 arrives
// as End without the grey bit. The composed character comes with the release of Alt, the one
// release here that is a key.
TEST(ConsoleKeyEvent, ReleasesModifiersAndAltComposingAreNoKeys) {
    expectCases({
        {"a released", released('A', u'a'), none, 0},
        {"Shift", pressed(vk::shift, 0, shift), none, 0},
        {"Ctrl", pressed(vk::control, 0, ctrl), none, 0},
        {"Alt", pressed(vk::menu, 0, alt), none, 0},
        {"right Alt", pressed(vk::rightMenu, 0, ck::rightAlt), none, 0},
        {"Caps Lock", pressed(vk::capital, 0), none, 0},
        {"Num Lock", pressed(vk::numLock, 0, grey), none, 0},
        {"left Windows key", pressed(vk::leftWindows, 0, grey), none, 0},
        {"Alt with keypad 1", pressed(vk::numpad0 + 1, 0, alt), none, 0},
        {"Alt with keypad End, Num Lock off", pressed(vk::end, 0, alt), none, 0},
        {"Alt released after Alt 130", released(vk::menu, u'\u00e9'), code(130), 1},
    });
}

// Dead keys, as the console reports them: the dead key's press has no
// character (the console asks the layout, MapVirtualKeyW, whether it is dead),
// and the character it composes comes with the next key's press; releases
// carry characters too. German layout: ^ on VK_OEM_5 and the acute (with Shift
// the grave) on VK_OEM_6; French layout: ^ (with Shift the diaeresis) on
// VK_OEM_6.
constexpr std::uint16_t oem5 = 0xDC;
constexpr std::uint16_t oem6 = 0xDD;
constexpr std::uint16_t space = 0x20;

// Character 0 alone would count as one press of none; the mark is what brings the count down to 0.
ConsoleKeyEvent deadPress(std::uint16_t virtualKey, std::uint32_t state = 0) {
    ConsoleKeyEvent event = pressed(virtualKey, 0, state);
    event.deadKey = true;
    return event;
}

// The keys are those of all the events together, so an extra key fails a case just as a missing
// one does.
struct SequenceCase {
    const char* what;
    std::vector<ConsoleKeyEvent> events;
    std::vector<Key> keys;
};

// In the first row the dead press gives nothing, its release nothing, the press of E gives 0x88,
// and its release nothing although it carries 'e'. Composing is the console's work: keysOfEvent
// sees one event at a time.
TEST(ConsoleKeyEvent, DeadKeysGiveNoKeyAndTheComposedCharacterIsOne) {
    const std::vector<SequenceCase> cases = {
        {"German ^ then e",
         {deadPress(oem5), released(oem5, 0), pressed('E', u'\u00ea'), released('E', u'e')},
         {code(0x88)}},
        {"German acute then e",
         {deadPress(oem6), released(oem6, 0), pressed('E', u'\u00e9'), released('E', u'e')},
         {code(0x82)}},
        {"German grave (Shift) then a",
         {pressed(vk::shift, 0, shift), deadPress(oem6, shift), released(oem6, 0, shift),
          released(vk::shift, 0), pressed('A', u'\u00e0'), released('A', u'a')},
         {code(0x85)}},
        {"German ^ then space: the accent itself",
         {deadPress(oem5), released(oem5, 0), pressed(space, u'^'), released(space, u' ')},
         {code('^')}},
        {"German acute then space: an accent without a code page 437 code",
         {deadPress(oem6), released(oem6, 0), pressed(space, u'\u00b4')},
         {none}},
        {"German ^ twice: two accents",
         {deadPress(oem5), released(oem5, 0), pressed(oem5, u'^'), pressed(oem5, u'^'),
          released(oem5, 0)},
         {code('^'), code('^')}},
        {"German ^ then x: the accent and the letter",
         {deadPress(oem5), released(oem5, 0), pressed('X', u'^'), pressed('X', u'x'),
          released('X', u'x')},
         {code('^'), code('x')}},
        {"French ^ then o",
         {deadPress(oem6), released(oem6, 0), pressed('O', u'\u00f4'), released('O', u'o')},
         {code(0x93)}},
        {"French diaeresis (Shift) then e",
         {deadPress(oem6, shift), released(oem6, 0, shift), pressed('E', u'\u00eb')},
         {code(0x89)}},
        {"French ^ then space",
         {deadPress(oem6), released(oem6, 0), pressed(space, u'^')},
         {code('^')}},
        {"French ^ twice",
         {deadPress(oem6), released(oem6, 0), pressed(oem6, u'^'), pressed(oem6, u'^')},
         {code('^'), code('^')}},
        {"a dead key's own character is still a key",
         {[] {
             // Built with pressed, since deadPress would set the character to 0 and this case
             // needs the mark and a character together.
             ConsoleKeyEvent event = pressed(oem5, u'^');
             event.deadKey = true;
             return event;
         }()},
         {code('^')}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> got;
        for (const ConsoleKeyEvent& event : c.events) {
            const KeyPresses presses = keysOfEvent(event);
            // A key is added once per press, so a count of 0 leaves no trace in the list.
            for (int i = 0; i < presses.count; ++i) got.push_back(keyName(presses.key));
        }
        std::vector<std::string> want;
        for (const Key& key : c.keys) want.push_back(keyName(key));
        EXPECT_EQ(got, want);
    }
}

}  // namespace
}  // namespace tasvenko
