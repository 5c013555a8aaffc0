#pragma once
// The stack the program needs, checked before anything else runs: below it
// the program would die by SIGSEGV at some later call, possibly with the
// terminal in raw mode, so it refuses to start instead.

#include <optional>
#include <string>

namespace tasvenko {

// The least stack limit (RLIMIT_STACK) the program starts under. What a whole
// session uses, measured on the release and the unsanitized program, lies well
// below it, so every call the program makes has room; `ulimit -s 64` is above.
inline constexpr unsigned long stackFloorBytes = 48UL * 1024;

// The line that refuses a start under a stack limit of `limitBytes` (without
// its newline), or nothing when the limit is enough. No limit is enough.
std::optional<std::string> stackLimitRefusal(std::optional<unsigned long> limitBytes);

// The soft stack limit in force, or nothing when there is none (or it cannot
// be read, in which case nothing better can be done than to try).
std::optional<unsigned long> currentStackLimit();

}  // namespace tasvenko
