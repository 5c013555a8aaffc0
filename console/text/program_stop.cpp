/*
 * Ends the program by throwing ProgramStop, with a message for an error and an empty one for a
 * break, and builds the text that reports an error.
 */
#include "console/text/program_stop.hpp"

namespace tasvenko {

void stopWithError(std::string_view message) {
    throw ProgramStop{std::string(message), false};
}

void stopOnBreak() {
    throw ProgramStop{std::string(), true};
}

std::string locationText(StopLocation location) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text = "0000:0000";
    for (std::size_t digit = 0; digit < 4; ++digit) {
        // The highest hex digit comes first: shift runs 12, 8, 4, 0, so segment 0x1A2B fills
        // positions 0 to 3 with 1A2B.
        const unsigned shift = 12 - 4 * static_cast<unsigned>(digit);
        text[digit] = hex[(location.segment >> shift) & 0xFu];
        text[5 + digit] = hex[(location.offset >> shift) & 0xFu];
    }
    return text;
}

std::string failureLine(std::string_view message, StopLocation location) {
    std::string line = "\r\n";
    line += message;
    line += " in ";
    line += "module ";
    line += moduleName;
    line += " at address ";
    line += locationText(location);
    line += "\r\n";
    return line;
}

}  // namespace tasvenko
