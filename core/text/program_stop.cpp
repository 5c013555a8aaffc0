/*
 * Ends the program by throwing a ProgramStop, which carries a message for an error and an empty
 * one for a break, and builds the text that reports a failure with its location.
 */
#include "core/text/program_stop.hpp"

namespace tasvenko {

void stopWithError(std::string_view message) {
    throw ProgramStop{std::string(message), false};
}

void stopOnBreak() {
    throw ProgramStop{std::string(), true};
}

namespace {

constexpr std::size_t locationSize = 9;

// Fills exactly nine characters, such as 1A2B:0040, and adds no terminating NUL, so callers pass
// the length along.
void writeLocation(StopLocation location, char* text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    text[4] = ':';
    for (std::size_t digit = 0; digit < 4; ++digit) {
        // The shifts run 12, 8, 4, 0, which puts the highest digit first.
        const unsigned shift = 12 - 4 * static_cast<unsigned>(digit);
        text[digit] = hex[(location.segment >> shift) & 0xFu];
        text[5 + digit] = hex[(location.offset >> shift) & 0xFu];
    }
}

}  // namespace

std::string locationText(StopLocation location) {
    std::string text(locationSize, ' ');
    writeLocation(location, text.data());
    return text;
}

FailureLine::FailureLine(std::string_view message, StopLocation location) noexcept {
    append("\r\n");
    append(message);
    append(" in ");
    append("module ");
    append(moduleName);
    append(" at address ");
    char place[locationSize];
    writeLocation(location, place);
    append({place, locationSize});
    append("\r\n");
}

void FailureLine::append(std::string_view part) noexcept {
    // Only the messages of the table come here, and the longest fits.
    part = part.substr(0, bytes_.size() - size_);
    // The part was cut to the space left, so the copy cannot run past the buffer.
    std::copy(part.begin(), part.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(size_));
    size_ += part.size();
}

}  // namespace tasvenko
