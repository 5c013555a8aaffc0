/*
 * Holds the constant key tables and the lookups over them. Both searches scan one short list of
 * named keys, and the search by name reads its names from the array indexed by key code, so the
 * two directions cannot disagree. Typed characters use neither table and go through the code page
 * 437 conversion.
 */
#include "core/keys/key_table.hpp"

#include <array>

#include "core/text/cp437.hpp"

namespace tasvenko {
namespace {

// In the order of KeyCode.
constexpr std::array<std::string_view, keyCodeCount> codeNames{
    "character",    "Up",           "Down",     "Left",      "Right",     "Home",
    "End",          "Ins",          "Del",      "PgUp",      "PgDn",      "Ctrl-Left",
    "Ctrl-Right",   "Ctrl-Home",    "Ctrl-End", "Ctrl-PgDn", "Shift-Tab", "F1",
    "F2",           "F3",           "F4",       "F5",        "F6",        "F7",
    "F8",           "F9",           "F10",      "F11",       "F12",       "Break",
    "no character", "end of input",
};

constexpr KeyCode none = KeyCode::noCharacter;

// The keys without a character but F1 to F12, which have no Ctrl forms.
constexpr std::array<NamedKey, 11> editingKeys{{
    {KeyCode::up, none},
    {KeyCode::down, none},
    {KeyCode::left, KeyCode::ctrlLeft},
    {KeyCode::right, KeyCode::ctrlRight},
    {KeyCode::home, KeyCode::ctrlHome},
    {KeyCode::end, KeyCode::ctrlEnd},
    {KeyCode::insert, none},
    {KeyCode::del, none},
    {KeyCode::pageUp, none},
    {KeyCode::pageDown, KeyCode::ctrlPageDown},
    {KeyCode::breakKey, KeyCode::breakKey},
}};
constexpr int functionKeyCount = 12;

constexpr auto namedKeys = [] {
    // 11 editing keys and 12 function keys fill the 23 places exactly; a write past the end would
    // not compile.
    std::array<NamedKey, editingKeys.size() + functionKeyCount> keys{};
    std::size_t next = 0;
    for (const NamedKey& key : editingKeys) keys[next++] = key;
    for (int number = 1; number <= functionKeyCount; ++number) {
        keys[next++] = NamedKey{functionKey(number), none};
    }
    return keys;
}();

}  // namespace

std::string_view keyCodeName(KeyCode code) {
    // The code is the index, so a new KeyCode needs its name at the same position.
    return codeNames[static_cast<std::size_t>(code)];
}

std::optional<NamedKey> namedKey(KeyCode code) {
    for (const NamedKey& named : namedKeys) {
        if (named.code == code) return named;
    }
    return std::nullopt;
}

std::optional<NamedKey> namedKey(std::string_view name) {
    for (const NamedKey& named : namedKeys) {
        // The match is exact, case included: "PgUp" is found, "pgup" is not.
        if (keyCodeName(named.code) == name) return named;
    }
    return std::nullopt;
}

Key characterKey(char32_t character) {
    const std::optional<std::uint8_t> code = unicodeToCp437(character);
    // The heart has code 3, which line entry would take for Ctrl-C. Callers must therefore make
    // real control keys such as Enter with Key::character.
    if (!code || *code < 32) return Key::of(KeyCode::noCharacter);
    return Key::character(*code);
}

}  // namespace tasvenko
