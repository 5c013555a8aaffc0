#pragma once
// The environment the POSIX program starts in, read once as plain values, so
// that every decision made on it is a pure function.

#include <string>
#include <string_view>

#include "core/text/character_set.hpp"

namespace tasvenko {

struct Environment {
    bool inputIsTerminal = false;   // isatty(0)
    bool outputIsTerminal = false;  // isatty(1)
    std::string term;               // TERM
    std::string colorterm;          // COLORTERM
    std::string codeset;            // the character set of the user's LC_CTYPE
};

Environment readEnvironment();

// The character set a locale name announces: "UTF-8" for "de_DE.UTF-8@euro",
// ASCII for "C" and "POSIX", nothing known for a name without one.
std::string codesetOfLocale(std::string_view locale);

// The character set of a codeset name, in any of the spellings C libraries use
// ("UTF-8", "utf8", "ISO-8859-1", "ISO8859-1", "iso88591"): UTF-8, Latin-1, or
// ASCII for every other name, including an empty one (a set not known is taken
// to share ASCII with every other set).
CharacterSet characterSetOfCodeset(std::string_view codeset);

}  // namespace tasvenko
