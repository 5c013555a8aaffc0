#include "platform/terminal/terminal_display.hpp"

namespace tasvenko {

TerminalDisplay::TerminalDisplay(TerminalOutput& output, TerminalCapabilities capabilities,
                                 int rows, int columns)
    : output_(output), renderer_(capabilities) {
    renderer_.resize(rows, columns);
}

void TerminalDisplay::present(const TextScreen& screen) {
    frame_.clear();
    renderer_.render(screen, frame_);
    if (!frame_.empty()) output_.write(frame_);
    shown_ = screen;
}

void TerminalDisplay::bell() {
    output_.write("\a");
}

void TerminalDisplay::redrawAll() {
    renderer_.invalidate();
    if (shown_) present(*shown_);
}

void TerminalDisplay::resize(int rows, int columns) {
    renderer_.resize(rows, columns);
}

}  // namespace tasvenko
