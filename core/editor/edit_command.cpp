/*
 * Turns a key into an editing command by indexing an array computed at compile time. The array
 * starts out filled with beep, and the pairs in keyBindings are then written over it. slotOf gives
 * the index both for filling and for looking up, so the two can't disagree. Characters from 32 up
 * never reach the array, since commandFor answers them first.
 */
#include "core/editor/edit_command.hpp"

#include <array>
#include <cstddef>

namespace tasvenko {
namespace {

constexpr std::size_t controlCodes = 32;
// The size relies on endOfInput having the highest value in KeyCode; a key code above it would
// index past the end of the array.
constexpr std::size_t keyCodes = static_cast<std::size_t>(KeyCode::endOfInput) + 1;

struct KeyBinding {
    Key key;
    EditCommand command;
};

constexpr Key ctrl(char letter) {
    // '@' is 64, so 'A' gives 1, '[' gives 27 and '_' gives 31. A lowercase letter would give 33
    // or more, outside the control codes.
    return Key::character(static_cast<std::uint8_t>(letter - '@'));
}
constexpr Key key(KeyCode code) {
    return Key::of(code);
}

using C = EditCommand;
constexpr KeyBinding keyBindings[] = {
    // Control characters that are typed and shown as their code page 437 symbols.
    {ctrl('A'), C::type},
    {ctrl('D'), C::type},
    {ctrl('O'), C::type},
    {ctrl('P'), C::type},
    {ctrl('Q'), C::type},
    {ctrl('S'), C::type},
    {ctrl('V'), C::type},
    {ctrl('W'), C::type},
    {ctrl('X'), C::type},
    {ctrl('Y'), C::type},
    {ctrl('Z'), C::type},

    {ctrl('M'), C::enter},
    {ctrl('C'), C::breakOff},
    {key(KeyCode::breakKey), C::breakOff},
    {ctrl('H'), C::backspace},
    {key(KeyCode::del), C::deleteChar},
    {ctrl('I'), C::tab},
    {ctrl('['), C::erase},
    {ctrl('U'), C::erase},
    {key(KeyCode::ctrlEnd), C::eraseToEnd},
    {ctrl('E'), C::eraseToEnd},
    {key(KeyCode::home), C::home},
    {ctrl('K'), C::home},
    {key(KeyCode::end), C::end},
    {ctrl('N'), C::end},
    {key(KeyCode::left), C::left},
    {ctrl(']'), C::left},
    {key(KeyCode::right), C::right},
    {ctrl('\\'), C::right},
    {key(KeyCode::ctrlLeft), C::wordLeft},
    {ctrl('B'), C::wordLeft},
    {key(KeyCode::ctrlRight), C::wordRight},
    {ctrl('F'), C::wordRight},
    {key(KeyCode::insert), C::toggleMode},
    {ctrl('R'), C::toggleMode},
    {ctrl('J'), C::ctrlJ},
    {ctrl('T'), C::toggleKeyLabels},

    {key(KeyCode::f1), C::nothing},
    {key(KeyCode::f2), C::nothing},
    {key(KeyCode::f3), C::nothing},
    {key(KeyCode::f4), C::nothing},
    {key(KeyCode::f5), C::nothing},
    {key(KeyCode::f6), C::nothing},
    {key(KeyCode::f7), C::nothing},
    {key(KeyCode::f8), C::nothing},
    {key(KeyCode::f9), C::nothing},
    {key(KeyCode::f10), C::nothing},
    {key(KeyCode::f11), C::nothing},
    {key(KeyCode::f12), C::nothing},

    // Every other slot beeps as well; these are the ones a user meets.
    {key(KeyCode::up), C::beep},
    {key(KeyCode::down), C::beep},
    {key(KeyCode::ctrlHome), C::beep},
    {key(KeyCode::ctrlPageDown), C::beep},
    {key(KeyCode::pageUp), C::beep},
    {key(KeyCode::pageDown), C::beep},
    {key(KeyCode::shiftTab), C::beep},
    {key(KeyCode::noCharacter), C::beep},
    {ctrl('G'), C::beep},
    {ctrl('L'), C::beep},
    {ctrl('^'), C::beep},
    {ctrl('_'), C::beep},
    {Key::character(0), C::beep},

    {key(KeyCode::endOfInput), C::endOfInput},
};

// Control characters take slots 0 to 31 by their code, and the other keys follow from 32 by their
// KeyCode value. A character of 32 or more would run into the slots of those keys, so callers must
// rule it out first.
constexpr std::size_t slotOf(Key key) {
    return key.code == KeyCode::character ? key.ch
                                          : controlCodes + static_cast<std::size_t>(key.code);
}

constexpr std::array<EditCommand, controlCodes + keyCodes> commandTable() {
    std::array<EditCommand, controlCodes + keyCodes> table{};
    // A value-initialised EditCommand is type, the first enumerator, so without this fill an
    // unbound key would be typed.
    for (auto& command : table) command = C::beep;
    for (const KeyBinding& binding : keyBindings) table[slotOf(binding.key)] = binding.command;
    return table;
}

constexpr auto commands = commandTable();

}  // namespace

EditCommand commandFor(Key key) {
    if (key.code == KeyCode::character && key.ch >= controlCodes) return C::type;
    return commands[slotOf(key)];
}

}  // namespace tasvenko
