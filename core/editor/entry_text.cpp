/*
 * Skips the leading blanks of an edited line, then reads the rest as quoted or unquoted by its
 * first character; nullopt means the line is refused.
 */
#include "core/editor/entry_text.hpp"

namespace tasvenko {
namespace {

constexpr char quote = '"';
constexpr char comma = ',';

std::optional<Text> quotedText(std::string_view rest) {
    const std::size_t close = rest.find(quote);
    // A missing closing quote is accepted: everything after the opening one counts, trailing
    // spaces included.
    if (close == std::string_view::npos) return Text(rest);
    for (char c : rest.substr(close + 1)) {
        if (c != ' ') return std::nullopt;
    }
    return Text(rest.substr(0, close));
}

std::optional<Text> unquotedText(std::string_view rest) {
    if (rest.find(comma) != std::string_view::npos) return std::nullopt;
    const std::size_t last = rest.find_last_not_of(' ');
    // An empty rest gives an empty text, which is an accepted entry.
    return Text(rest.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

}  // namespace

std::optional<Text> entryTextOf(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && isLeadingBlank(line[start])) ++start;
    const std::string_view rest = line.substr(start);
    if (!rest.empty() && rest.front() == quote) return quotedText(rest.substr(1));
    return unquotedText(rest);
}

}  // namespace tasvenko
