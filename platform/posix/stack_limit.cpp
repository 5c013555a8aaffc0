/*
 * Reads the soft stack limit and words the refusal when it lies below the floor; an absent value
 * lets the start go ahead.
 */
#include "platform/posix/stack_limit.hpp"

#include <sys/resource.h>

namespace tasvenko {

std::optional<std::string> stackLimitRefusal(std::optional<unsigned long> limitBytes) {
    if (!limitBytes || *limitBytes >= stackFloorBytes) return std::nullopt;
    // Whole KiB, rounded down: a limit of 49151 bytes is reported as 47 against 48.
    return "tasvenko: cannot start: the stack limit is " + std::to_string(*limitBytes / 1024) +
           " KiB, and at least " + std::to_string(stackFloorBytes / 1024) +
           " KiB are needed (ulimit -s)";
}

std::optional<unsigned long> currentStackLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return std::nullopt;
    }
    return static_cast<unsigned long>(limit.rlim_cur);
}

}  // namespace tasvenko
