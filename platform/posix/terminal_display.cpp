/*
 * Passes screens through a renderer and sends the terminal only the resulting bytes, keeping the
 * last screen so that it can be drawn again.
 */
#include "platform/posix/terminal_display.hpp"

namespace tasvenko {

TerminalDisplay::TerminalDisplay(Terminal& terminal, TerminalCapabilities capabilities,
                                 WindowSize size)
    : terminal_(terminal), renderer_(capabilities) {
    renderer_.resize(size.rows, size.columns);
}

void TerminalDisplay::present(const TextScreen& screen) {
    frame_.clear();
    renderer_.render(screen, frame_);
    if (!frame_.empty()) terminal_.write(frame_);
    shown_ = screen;
}

void TerminalDisplay::bell() {
    terminal_.write("\a");
}

void TerminalDisplay::redrawAll() {
    renderer_.invalidate();
    // Before the first present there is no screen to repeat, so the invalidated renderer simply
    // redraws everything on the next one.
    if (shown_) present(*shown_);
}

void TerminalDisplay::resize(int rows, int columns) {
    renderer_.resize(rows, columns);
}

}  // namespace tasvenko
