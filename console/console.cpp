/*
 * Sends the current frame before each bell, so a beep is heard with the screen it belongs to
 * already showing.
 */
#include "console/console.hpp"

#include <utility>

namespace tasvenko {

Console::Console(KeySource& keys, Display& display, ConsoleStreams streams)
    : streams(std::move(streams)), keys_(keys), display_(display) {
    screen.onBeep = [this] {
        display_.present(screen);
        display_.bell();
    };
}

Key Console::readKey() {
    if (!keys_.keyWaiting()) display_.present(screen);
    return keys_.readKey();
}

}  // namespace tasvenko
