#pragma once
// The environment the POSIX program starts in, read once as plain values, so
// that every decision made on it is a pure function.

#include <string>
#include <string_view>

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

// The locale's character set is UTF-8 (spelled as C libraries spell it).
bool isUtf8Codeset(std::string_view codeset);

}  // namespace tasvenko
