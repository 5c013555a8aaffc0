/*
 * Keeps the terminal display at the size of the console's window: on a change it is resized first,
 * then redrawn whole at the new size.
 */
#include "platform/windows/virtual_terminal_display.hpp"

namespace tasvenko {

VirtualTerminalDisplay::VirtualTerminalDisplay(WindowsConsole& console)
    : console_(console),
      display_(console, TerminalCapabilities{}, console.window().size.rows,
               console.window().size.columns) {}

void VirtualTerminalDisplay::windowChanged() {
    const WindowSize size = console_.window().size;
    display_.resize(size.rows, size.columns);
    display_.redrawAll();
}

}  // namespace tasvenko
