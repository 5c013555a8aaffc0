/*
 * Both functions build a new text from the view byte by byte, with no locale involved.
 */
#include "core/text/text.hpp"

namespace tasvenko {

Text toUpper(std::string_view text) {
    Text upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

Text firstChar(std::string_view text) {
    return Text(text.substr(0, 1));
}

}  // namespace tasvenko
