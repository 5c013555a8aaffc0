#include "platform/windows/virtual_terminal_display.hpp"

namespace tasvenko {

VirtualTerminalDisplay::VirtualTerminalDisplay(WindowsConsole& console)
    : console_(console), renderer_(TerminalCapabilities{}) {
    const WindowSize size = console_.window().size;
    renderer_.resize(size.rows, size.columns);
}

void VirtualTerminalDisplay::present(const TextScreen& screen) {
    frame_.clear();
    renderer_.render(screen, frame_);
    if (!frame_.empty()) console_.write(frame_);
    shown_ = screen;
}

void VirtualTerminalDisplay::bell() {
    console_.write("\a");
}

void VirtualTerminalDisplay::windowChanged() {
    const WindowSize size = console_.window().size;
    renderer_.resize(size.rows, size.columns);
    if (shown_) present(*shown_);
}

}  // namespace tasvenko
