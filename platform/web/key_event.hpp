#pragma once
// The program's keys from the browser's keyboard events. A pure mapping from
// what a keydown event carries (its `key` value and its modifier flags) to the
// key line entry receives, so every key is tested as a table without a page.
//
// - Printable characters come from `key`, never from key codes (codes differ
//   between browsers and keyboard layouts), and become their code page 437
//   codes; a character without one is a key without a character.
// - Ctrl with a letter is its control code. With a layout whose letters are
//   not Latin, the physical key (`code`, "KeyC") names the letter, so Ctrl-C
//   still breaks.
// - Where `key` is "Unidentified" (WebKitGTK's Shift-Tab), the physical key
//   names it: a key such as "Tab" or "F5" has the same name in both.
// - Keys a PC keyboard gives no code for are not the program's keys and stay
//   the browser's: lone modifiers, dead keys, Meta combinations, media keys,
//   Ctrl with most punctuation. So are Ctrl with = + - and 0, which zoom the
//   page: Ctrl-minus, code 31 on a PC, is left to the zoom, and Ctrl-_ (Shift
//   and minus) gives 31 instead.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/keys/key.hpp"

namespace tasvenko {

struct KeyEvent {
    std::string_view key;   // the event's `key`: a character or a key name ("ArrowLeft")
    std::string_view code;  // the event's `code`, the physical key ("KeyA")
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool meta = false;
    bool altGraph = false;  // AltGr held: Ctrl and Alt then only compose the character
};

// The key the program receives, or nothing when the browser keeps the event.
std::optional<Key> keyOfEvent(const KeyEvent& event);

// Text pasted or entered by a soft keyboard, as typed keys: each line end
// (CR LF, CR or LF) is Enter, a tab is Tab, other control characters are not
// typed, and characters become their code page 437 codes.
std::vector<Key> keysOfText(std::string_view utf8);

// A key as one number for the page's key queue: the key code in the upper
// bits, the character in the lowest byte; -1 is "not a key of the program".
int encodeKey(std::optional<Key> key);
Key decodeKey(int encoded);

}  // namespace tasvenko
