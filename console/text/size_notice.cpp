/*
 * Wraps one sentence greedily to the display's width, then drops the lines beyond its height.
 */
#include "console/text/size_notice.hpp"

namespace tasvenko {

std::vector<std::string> sizeNoticeLines(int rows, int columns) {
    const std::string text = "tasvenko needs a terminal of at least 80x25; this one is " +
                             std::to_string(columns) + "x" + std::to_string(rows) + ".";
    std::vector<std::string> lines;
    // Past this point both sizes are positive, so the casts cannot wrap and the splitting loop
    // below removes at least one character each time.
    if (rows <= 0 || columns <= 0) return lines;
    const auto width = static_cast<std::size_t>(columns);
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        // The 1 counts the joining blank: at width 10, "tasvenko" and "needs" would take 14, so
        // "needs" starts a new line.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        // Only a word wider than a whole line is split; its last piece stays in line for the next
        // word to join.
        while (line.size() > width) {
            lines.push_back(line.substr(0, width));
            line.erase(0, width);
        }
    }
    if (!line.empty()) lines.push_back(line);
    if (lines.size() > static_cast<std::size_t>(rows)) lines.resize(static_cast<std::size_t>(rows));
    return lines;
}

}  // namespace tasvenko
