#pragma once
// ConsoleKeys: keys from the console's key events. Events are read in
// batches (up to eventBatch a call) and turned into keys (keysOfEvent), which
// wait in order here until read; the console is asked again only once they
// are used up, so the type-ahead is kept whole and "a key is waiting" is
// exact: releases, modifiers, dead keys and the console's other events are no
// keys.
//
// A change of the window is reported, so that the whole screen is drawn
// again: a window-size event among the events, and equally a window whose
// size or place in the buffer differs from the last one seen. Consoles send
// the event for a change of the buffer, not always for one of the window
// (a window made lower inside a larger buffer), so the wait for a key looks
// at the window after each of its short waits.

#include <array>
#include <chrono>
#include <deque>

#include "core/io/console.hpp"
#include "platform/windows/windows_console.hpp"

namespace tasvenko {

// The longest wait between two looks at the window: a change shows well
// within a third of a second, while a console left alone costs next to nothing.
inline constexpr std::chrono::milliseconds windowCheckInterval{250};
// The most events one read takes: a paste of a thousand keys (two thousand
// events, press and release) in eight calls, in a buffer of a few kilobytes.
inline constexpr std::size_t eventBatch = 256;

class ConsoleKeys : public KeySource {
  public:
    explicit ConsoleKeys(WindowsConsole& console) : console_(console), window_(console.window()) {}

    InputEvent nextEvent() override;
    bool keyWaiting() override;
    void discardTypeAhead() override;

  private:
    // Waits for events at most windowCheckInterval, takes them in, then looks
    // at the window.
    void waitForEvents();
    // One read of at most eventBatch events.
    void takeEvents();
    // Reads the waiting events until a key is among the keys, or all of them.
    enum class Take : std::uint8_t { untilAKey, all };
    void takeWaitingEvents(Take take);
    // Notes a change of the window, or every window when `forced`, for the
    // next event.
    void checkWindow(bool forced);
    ConsoleKeyEvent withDeadKey(ConsoleKeyEvent event);

    WindowsConsole& console_;
    ConsoleWindow window_;
    PendingWindowChange windowChange_;  // the next event, before any key
    bool windowEvent_ = false;          // among the events taken in since the last check
    std::deque<Key> keys_;
    std::array<ConsoleInput, eventBatch> records_{};  // the buffer of a read
};

}  // namespace tasvenko
