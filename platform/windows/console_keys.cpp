#include "platform/windows/console_keys.hpp"

#include "platform/windows/console_key_event.hpp"

namespace tasvenko {

Key ConsoleKeys::readKey() {
    while (keys_.empty()) waitForEvents();
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

bool ConsoleKeys::keyWaiting() {
    // The keys of events read before answer at once: the console is asked
    // only when they are used up, so a paste costs a call per batch of
    // events, not one per key (a call to Wine's console costs more than a key).
    if (keys_.empty()) takeWaitingEvents(Take::untilAKey);
    return !keys_.empty();
}

void ConsoleKeys::discardTypeAhead() {
    // Taken in first, so that a change of the window among them is still seen.
    takeWaitingEvents(Take::all);
    keys_.clear();
}

void ConsoleKeys::waitForEvents() {
    // A failed wait is taken as input waiting: the read then fails and ends
    // the program.
    if (console_.api().waitForInput(console_.input(), windowCheckInterval)) takeEvents();
    checkWindow(windowEvent_);
}

void ConsoleKeys::takeWaitingEvents(Take take) {
    std::uint32_t waiting = 0;
    while ((take == Take::all || keys_.empty()) &&
           console_.api().inputCount(console_.input(), waiting) && waiting > 0) {
        takeEvents();
    }
    if (windowEvent_) checkWindow(true);
}

void ConsoleKeys::takeEvents() {
    std::uint32_t got = 0;
    const auto size = static_cast<std::uint32_t>(records_.size());
    if (!console_.api().readInput(console_.input(), records_.data(), size, got)) {
        console_.hangUp();
    }
    for (std::uint32_t i = 0; i < got; ++i) {
        const ConsoleInput& record = records_[i];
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
