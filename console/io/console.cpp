/*
 * Joins the key source, the screen and the display: beeps from the screen and window changes from
 * the key source come back to the console as callbacks, and each one sends a frame.
 */
#include "console/io/console.hpp"

#include <thread>
#include <utility>

namespace tasvenko {

void KeySource::pause(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

void KeySource::reportWindowChange(WindowSize size) {
    if (windowListener_) windowListener_->windowChanged(size);
}

Console::Console(KeySource& keys, Display& display, ConsoleStreams consoleStreams)
    : streams(std::move(consoleStreams)), keys_(keys), display_(display) {
    screen.listenForBeeps(this);
    keys_.listenForWindowChanges(this);
}

Console::~Console() {
    // The key source is held by reference and can outlive the console, so it must not keep a
    // pointer to it.
    keys_.listenForWindowChanges(nullptr);
    screen.listenForBeeps(nullptr);
}

void Console::beeped() {
    display_.present(screen);
    display_.bell();
}

void Console::windowChanged(WindowSize size) {
    display_.windowChanged(size);
    display_.present(screen);
}

Key Console::readKey() {
    if (!keys_.keyWaiting()) display_.present(screen);
    return keys_.readKey();
}

}  // namespace tasvenko
