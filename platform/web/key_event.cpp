#include "platform/web/key_event.hpp"

#include <algorithm>
#include <array>
#include <cassert>

#include "core/keys/key_decoder.hpp"
#include "core/keys/key_table.hpp"
#include "core/text/utf8.hpp"

namespace tasvenko {
namespace {

constexpr Key character(std::uint8_t code) {
    return Key::character(code);
}
constexpr Key key(KeyCode code) {
    return Key::of(code);
}
constexpr Key noCharacter = Key::of(KeyCode::noCharacter);

// The keys whose characters are control codes: what they give alone, with
// Shift and with Ctrl.
struct ControlCharacterKey {
    std::string_view name;
    Key plain;
    Key withShift;
    Key withCtrl;
};

constexpr std::array<ControlCharacterKey, 4> controlCharacterKeys{{
    {"Enter", character(13), character(13), character(10)},
    {"Backspace", character(8), character(8), character(127)},
    {"Tab", character(9), key(KeyCode::shiftTab), noCharacter},
    {"Escape", character(27), character(27), character(27)},
}};

// The browser's names of the keys without a character where they differ from
// the key table's; Home, End and F1 to F12 are named alike. Ctrl-Pause
// arrives as "Cancel".
struct BrowserName {
    std::string_view name;
    KeyCode code;
};

constexpr std::array<BrowserName, 10> browserNames{{
    {"ArrowUp", KeyCode::up},
    {"ArrowDown", KeyCode::down},
    {"ArrowLeft", KeyCode::left},
    {"ArrowRight", KeyCode::right},
    {"PageUp", KeyCode::pageUp},
    {"PageDown", KeyCode::pageDown},
    {"Insert", KeyCode::insert},
    {"Delete", KeyCode::del},
    {"Pause", KeyCode::breakKey},
    {"Cancel", KeyCode::breakKey},
}};

std::optional<NamedKey> namedKeyOf(std::string_view name) {
    for (const BrowserName& browser : browserNames) {
        if (browser.name == name) return namedKey(browser.code);
    }
    return namedKey(name);
}

bool isFunctionKey(KeyCode code) {
    return code >= functionKey(1) && code <= functionKey(12);
}

// One Unicode character, as opposed to a key name or several characters.
bool isOneCharacter(std::string_view utf8) {
    return !utf8.empty() && std::count_if(utf8.begin(), utf8.end(), [](char c) {
                                return !isUtf8Continuation(static_cast<std::uint8_t>(c));
                            }) == 1;
}

// Key names ("ArrowLeft", "F5", "Dead") are ASCII letters and digits.
bool isKeyName(std::string_view key) {
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// The PC gives a shifted cursor key as the key itself, and Shift with a
// function key as a key line entry has no use for.
std::optional<Key> keyOfName(const KeyEvent& event) {
    for (const ControlCharacterKey& control : controlCharacterKeys) {
        if (control.name != event.key) continue;
        if (event.alt) return noCharacter;
        if (event.ctrl) return control.withCtrl;
        return event.shift ? control.withShift : control.plain;
    }
    const std::optional<NamedKey> named = namedKeyOf(event.key);
    if (!named) return std::nullopt;
    if (event.alt) return noCharacter;
    if (event.ctrl) return key(named->withCtrl);
    if (event.shift && isFunctionKey(named->code)) return noCharacter;
    return key(named->code);
}

// The ASCII character Ctrl is combined with: the key's own, or the letter of
// the physical key when the layout's letter is not Latin.
char ctrlCombinedWith(const KeyEvent& event) {
    const auto first = static_cast<std::uint8_t>(event.key[0]);
    if (event.key.size() == 1 && first < 128) return event.key[0];
    const bool letterKey = event.code.size() == 4 && event.code.substr(0, 3) == "Key";
    return letterKey ? static_cast<char>(event.code[3] - 'A' + 'a') : '\0';
}

// Ctrl with a character key: the control codes of the PC keyboard. Ctrl with
// a key that gives the PC no code is the browser's.
std::optional<Key> ctrlKey(const KeyEvent& event) {
    const char c = ctrlCombinedWith(event);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        return character(static_cast<std::uint8_t>(c & 0x1f));
    }
    switch (c) {
        case '[': return character(27);
        case '\\': return character(28);
        case ']': return character(29);
        case '^':
        case '6': return character(30);
        case '_': return character(31);
        case ' ': return character(32);
        case '@':
        case '2': return noCharacter;  // the PC's NUL, which line entry has no use for
        default: return std::nullopt;
    }
}

std::vector<Key> decodedKeys(KeyDecoder& decoder) {
    decoder.timeout();
    std::vector<Key> keys;
    while (std::optional<Key> next = decoder.next()) keys.push_back(*next);
    return keys;
}

// One character (isOneCharacter) as its key.
Key typedCharacter(std::string_view utf8) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const Utf8Decoding decoding = decodeUtf8(bytes, utf8.size());
    const bool whole = decoding.status == Utf8Status::complete && decoding.length == utf8.size();
    return whole ? characterKey(decoding.character) : noCharacter;
}

}  // namespace

std::optional<Key> keyOfEvent(const KeyEvent& event) {
    // WebKitGTK names a key it has no name for by its physical key alone:
    // Shift-Tab (X's ISO_Left_Tab) arrives as "Unidentified" on the Tab key.
    if (event.key == "Unidentified" && !event.code.empty() && event.code != event.key) {
        KeyEvent physical = event;
        physical.key = event.code;
        return keyOfEvent(physical);
    }
    if (event.meta || event.key.empty()) return std::nullopt;
    if (!isOneCharacter(event.key)) {
        // Several characters at once (a character and a combining accent)
        // have no code of their own.
        return isKeyName(event.key) ? keyOfName(event) : noCharacter;
    }
    if (!event.altGraph && event.ctrl && event.alt) return noCharacter;
    if (!event.altGraph && event.ctrl) return ctrlKey(event);
    if (!event.altGraph && event.alt) return noCharacter;
    return typedCharacter(event.key);
}

std::vector<Key> keysOfText(std::string_view utf8) {
    KeyDecoder decoder;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        auto byte = static_cast<std::uint8_t>(utf8[i]);
        const bool crBeforeLf = byte == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n';
        if (crBeforeLf) continue;
        if (byte == '\n') byte = '\r';
        const bool control = (byte < 32 && byte != '\r' && byte != '\t') || byte == 127;
        if (!control) decoder.add(byte);
    }
    return decodedKeys(decoder);
}

int encodeKey(std::optional<Key> key) {
    if (!key) return -1;
    return static_cast<int>(key->code) << 8 | key->ch;
}

Key decodeKey(int encoded) {
    assert(encoded >= 0 && (encoded >> 8) <= static_cast<int>(KeyCode::endOfInput));
    return Key{static_cast<KeyCode>(encoded >> 8), static_cast<std::uint8_t>(encoded & 0xff)};
}

}  // namespace tasvenko
