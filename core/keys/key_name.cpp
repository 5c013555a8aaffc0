/*
 * Formats a key for reading: characters by their code, all other keys by their entry in the shared
 * name table.
 */
#include "core/keys/key_name.hpp"

#include "core/keys/key_table.hpp"

namespace tasvenko {

std::string keyName(Key key) {
    if (key.code != KeyCode::character) return std::string(keyCodeName(key.code));
    std::string name = "character " + std::to_string(key.ch);
    if (key.ch >= 32 && key.ch < 127) name += std::string(" '") + static_cast<char>(key.ch) + "'";
    return name;
}

}  // namespace tasvenko
