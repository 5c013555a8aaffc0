/*
 * Turns a key into text: a code other than character picks its name from a table by its numeric
 * value, while a character is written as its number.
 */
#include "console/keys/key_name.hpp"

#include <array>

namespace tasvenko {

namespace {

// In the order of KeyCode.
constexpr std::array<const char*, 32> codeNames{
    "character",    "Up",           "Down",     "Left",      "Right",     "Home",
    "End",          "Ins",          "Del",      "PgUp",      "PgDn",      "Ctrl-Left",
    "Ctrl-Right",   "Ctrl-Home",    "Ctrl-End", "Ctrl-PgDn", "Shift-Tab", "F1",
    "F2",           "F3",           "F4",       "F5",        "F6",        "F7",
    "F8",           "F9",           "F10",      "F11",       "F12",       "Break",
    "no character", "end of input",
};
// A code added before endOfInput stops the build until the table is resized; a changed order goes
// unnoticed.
static_assert(codeNames.size() == static_cast<std::size_t>(KeyCode::endOfInput) + 1);

}  // namespace

std::string keyName(Key key) {
    if (key.code != KeyCode::character) return codeNames[static_cast<std::size_t>(key.code)];
    std::string name = "character " + std::to_string(key.ch);
    // Space (32) is quoted, 127 is not.
    if (key.ch >= 32 && key.ch < 127) name += std::string(" '") + static_cast<char>(key.ch) + "'";
    return name;
}

}  // namespace tasvenko
