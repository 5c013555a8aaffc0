#pragma once
// Readable names of keys, for the key dump tool and test messages.

#include <string>

#include "core/keys/key.hpp"

namespace tasvenko {

// "Up", "Ctrl-Left", "F5", "no character", ...; a character is named by its
// code and, when printable ASCII, the character itself: "character 65 'A'".
std::string keyName(Key key);

}  // namespace tasvenko
