#pragma once
// ConsoleKeys: keys from the console's key events. Every event the console
// holds is taken in at once and turned into keys (keysOfEvent), which wait in
// order here until read, so the type-ahead is kept whole and "a key is
// waiting" is exact: releases, modifiers, dead keys and the console's other
// events are no keys.
//
// A change of the window is reported, so that the whole screen is drawn
// again: a window-size event among the events, and equally a window whose
// size or place in the buffer differs from the last one seen. Consoles send
// the event for a change of the buffer, not always for one of the window
// (a window made lower inside a larger buffer), so the wait for a key looks
// at the window after each of its short waits.

#include <chrono>
#include <deque>

#include "console/io/console.hpp"
#include "platform/windows/windows_console.hpp"

namespace tasvenko {

// The longest wait between two looks at the window: a change shows well
// within a third of a second, while a console left alone costs next to nothing.
inline constexpr std::chrono::milliseconds windowCheckInterval{250};

class ConsoleKeys : public KeySource {
  public:
    explicit ConsoleKeys(WindowsConsole& console) : console_(console), window_(console.window()) {}

    Key readKey() override;
    bool keyWaiting() override;
    void discardTypeAhead() override;

  private:
    // Waits for events at most windowCheckInterval, takes them in, then looks
    // at the window.
    void waitForEvents();
    void takeEvents();
    void takeWaitingEvents();
    // Reports a change of the window, or every window when `forced`.
    void checkWindow(bool forced);
    ConsoleKeyEvent withDeadKey(ConsoleKeyEvent event);

    WindowsConsole& console_;
    ConsoleWindow window_;
    bool windowEvent_ = false;  // among the events taken in since the last check
    std::deque<Key> keys_;
};

}  // namespace tasvenko
