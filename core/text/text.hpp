#pragma once
// Texts are sequences of code page 437 bytes held in std::string; equality is a
// byte comparison (std::string's operator==).

#include <string>
#include <string_view>

namespace tasvenko {

using Text = std::string;

// Only a to z change; code page 437 letters above 127 stay as they are.
Text toUpper(std::string_view text);
// The first character as a text of length 1, or the empty text.
Text firstChar(std::string_view text);

// The blanks skipped at the start of an entry and of a number. The editor
// never puts tabs or line feeds into a line; they are skipped all the same.
constexpr bool isLeadingBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace tasvenko
