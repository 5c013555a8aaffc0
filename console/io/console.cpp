#include "console/io/console.hpp"

#include <thread>
#include <utility>

namespace tasvenko {

void KeySource::pause(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

Console::Console(KeySource& keys, Display& display, ConsoleStreams consoleStreams)
    : streams(std::move(consoleStreams)), keys_(keys), display_(display) {
    screen.listenForBeeps(this);
}

Console::~Console() {
    screen.listenForBeeps(nullptr);
}

void Console::beeped() {
    display_.present(screen);
    display_.bell();
}

Key Console::readKey() {
    if (!keys_.keyWaiting()) display_.present(screen);
    return keys_.readKey();
}

}  // namespace tasvenko
