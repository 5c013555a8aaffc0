#pragma once
// What a display too small for the 80 by 25 screen shows instead of it: one
// short notice asking for a larger window, until the screen fits. Once the
// program has stopped, the notice also names the stop (its failure line and,
// while a key is awaited, the key prompt), which the screen would show.

#include <string>
#include <string_view>
#include <vector>

namespace tasvenko {

// The notice for a display of `rows` by `columns`, as lines of at most
// `columns` characters broken at blanks where it can be, and at most `rows`
// of them. After a blank line, each of `stopLines` follows as a paragraph of
// its own.
std::vector<std::string> sizeNoticeLines(int rows, int columns,
                                         const std::vector<std::string_view>& stopLines = {});

}  // namespace tasvenko
