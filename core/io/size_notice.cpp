/*
 * Builds the text of the size notice as a pure computation: each paragraph is wrapped to the
 * window's width and the whole is then cut to its height.
 */
#include "core/io/size_notice.hpp"

namespace tasvenko {
namespace {

// `text` broken into lines of at most `width` characters, at blanks where it
// can be, appended to `lines`.
void appendWrapped(std::string_view text, std::size_t width, std::vector<std::string>& lines) {
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        start = end + 1;
        // The 1 is the blank that would join the word: at width 10, "needs" and "a" fill 7, so
        // "terminal" starts a new line.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        // A word wider than the line is cut: at width 3, "terminal" gives "ter" and "min", and
        // "al" stays open for the next word.
        while (line.size() > width) {
            lines.push_back(line.substr(0, width));
            line.erase(0, width);
        }
    }
    if (!line.empty()) lines.push_back(line);
}

}  // namespace

std::vector<std::string> sizeNoticeLines(int rows, int columns,
                                         const std::vector<std::string_view>& stopLines) {
    const std::string text = "tasvenko needs a terminal of at least 80x25; this one is " +
                             std::to_string(columns) + "x" + std::to_string(rows) + ".";
    std::vector<std::string> lines;
    // Must come before the wrapping: with a width of 0 the cutting loop in appendWrapped would
    // never end.
    if (rows <= 0 || columns <= 0) return lines;
    const auto width = static_cast<std::size_t>(columns);
    appendWrapped(text, width, lines);
    if (!stopLines.empty()) lines.emplace_back();
    for (std::string_view stopLine : stopLines) appendWrapped(stopLine, width, lines);
    // Lines are dropped from the end, so the stop's lines go first.
    if (lines.size() > static_cast<std::size_t>(rows)) lines.resize(static_cast<std::size_t>(rows));
    return lines;
}

}  // namespace tasvenko
