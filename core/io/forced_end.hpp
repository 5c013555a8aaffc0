#pragma once
// ForcedEnd: the program must end at once, without its end sequence: the
// terminal or console hung up under it, or it was asked to from outside (a
// termination signal). A platform's key source or display throws it; the
// run function catches it beside ProgramStop, so that every way out leaves
// through the same place and the platform's restore follows as at any end.

namespace tasvenko {

// Exit status when the terminal or console hangs up under the program.
inline constexpr int hangUpStatus = 1;

struct ForcedEnd {
    int status;
};

}  // namespace tasvenko
