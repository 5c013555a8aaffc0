#include "platform/windows/console_keys.hpp"

#include <array>

#include "platform/windows/console_key_event.hpp"

namespace tasvenko {

Key ConsoleKeys::readKey() {
    while (keys_.empty()) waitForEvents();
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

bool ConsoleKeys::keyWaiting() {
    takeWaitingEvents();
    return !keys_.empty();
}

void ConsoleKeys::discardTypeAhead() {
    // Taken in first, so that a change of the window among them is still seen.
    takeWaitingEvents();
    keys_.clear();
}

void ConsoleKeys::waitForEvents() {
    // A failed wait is taken as input waiting: the read then fails and ends
    // the program.
    if (console_.api().waitForInput(console_.input(), windowCheckInterval)) takeEvents();
    checkWindow(windowEvent_);
}

void ConsoleKeys::takeWaitingEvents() {
    std::uint32_t waiting = 0;
    while (console_.api().inputCount(console_.input(), waiting) && waiting > 0) takeEvents();
    if (windowEvent_) checkWindow(true);
}

void ConsoleKeys::takeEvents() {
    std::array<ConsoleInput, 256> records{};
    std::uint32_t got = 0;
    const auto size = static_cast<std::uint32_t>(records.size());
    if (!console_.api().readInput(console_.input(), records.data(), size, got)) {
        console_.hangUp();
    }
    for (std::uint32_t i = 0; i < got; ++i) {
        const ConsoleInput& record = records[i];
        if (record.kind == ConsoleInput::Kind::windowBufferSize) windowEvent_ = true;
        if (record.kind != ConsoleInput::Kind::key) continue;
        const KeyPresses presses = keysOfEvent(withDeadKey(record.key));
        keys_.insert(keys_.end(), static_cast<std::size_t>(presses.count), presses.key);
    }
}

// Only a press without a character can be a dead key: the layout is asked then.
ConsoleKeyEvent ConsoleKeys::withDeadKey(ConsoleKeyEvent event) {
    if (event.keyDown && event.character == 0) {
        event.deadKey = (console_.api().characterOfVirtualKey(event.virtualKey) & deadKeyBit) != 0;
    }
    return event;
}

void ConsoleKeys::checkWindow(bool forced) {
    windowEvent_ = false;
    // A console that no longer tells its window while the program runs is gone.
    const std::optional<ConsoleWindow> window = console_.readWindow();
    if (!window) console_.hangUp();
    if (!forced && *window == window_) return;
    window_ = *window;
    reportWindowChange(window->size);
}

}  // namespace tasvenko
