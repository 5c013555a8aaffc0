#pragma once
// The standard streams as the program needs them at the start, and plain
// writes to them.

#include <string_view>

namespace tasvenko {

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null. Called
// before the program opens anything else: otherwise its first descriptors
// (the signal pipe, the terminal) would take the places of the standard
// streams, and it would read its own pipe as keys. So a closed standard input
// is an empty one and a closed standard output a discarded one. False when
// /dev/null cannot be opened, a system on which nothing sound can run.
bool openClosedStandardStreams();

// Writes all of `text` to `fd`, through partial writes and interruptions; gives
// up silently on any other failure (a closed reader is no failure of the
// program's own).
void writeAll(int fd, std::string_view text);

}  // namespace tasvenko
