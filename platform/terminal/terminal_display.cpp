/*
 * Renders each screen into one reused buffer and writes it out if not empty. Window and stop-line
 * changes only update the renderer, so they write nothing themselves.
 */
#include "platform/terminal/terminal_display.hpp"

namespace tasvenko {

TerminalDisplay::TerminalDisplay(TerminalOutput& output, TerminalCapabilities capabilities,
                                 WindowSize size)
    : output_(output), renderer_(capabilities) {
    renderer_.resize(size.rows, size.columns);
}

void TerminalDisplay::present(const TextScreen& screen) {
    frame_.clear();
    renderer_.render(screen, frame_);
    if (!frame_.empty()) output_.write(frame_);
}

void TerminalDisplay::bell() {
    // Goes straight to the output, past the renderer and its buffer, without waiting for a frame.
    output_.write("\a");
}

void TerminalDisplay::windowChanged(WindowSize size) {
    renderer_.resize(size.rows, size.columns);
}

void TerminalDisplay::stopShown(std::string_view line, bool keyAwaited) {
    renderer_.stopShown(line, keyAwaited);
}

void TerminalDisplay::finish() {
    frame_.clear();
    renderer_.finish(frame_);
    if (!frame_.empty()) output_.write(frame_);
}

}  // namespace tasvenko
