#pragma once
// What a display too small for the 80 by 25 screen shows instead of it: one
// short notice asking for a larger window, until the screen fits.

#include <string>
#include <vector>

namespace tasvenko {

// The notice for a display of `rows` by `columns`, as lines of at most
// `columns` characters broken at blanks where it can be, and at most `rows`
// of them.
std::vector<std::string> sizeNoticeLines(int rows, int columns);

}  // namespace tasvenko
