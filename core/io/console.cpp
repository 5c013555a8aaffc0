/*
 * Ties the screen to its key source and display: readKey handles window changes itself, and beep
 * draws before it sounds.
 */
#include "core/io/console.hpp"

#include <thread>
#include <utility>

namespace tasvenko {

void KeySource::pause(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

Console::Console(KeySource& keys, Display& display, ConsoleStreams consoleStreams)
    : streams(std::move(consoleStreams)), keys_(keys), display_(display) {}

void Console::beep() {
    ++beepCount_;
    display_.present(screen);
    display_.bell();
}

Key Console::readKey() {
    if (!keys_.keyWaiting()) display_.present(screen);
    for (;;) {
        const InputEvent event = keys_.nextEvent();
        // Only a window change keeps the loop going, so several in a row are each drawn before a
        // key is returned.
        if (event.kind != InputEvent::Kind::windowChange) return event.key;
        display_.windowChanged(event.size);
        display_.present(screen);
    }
}

}  // namespace tasvenko
