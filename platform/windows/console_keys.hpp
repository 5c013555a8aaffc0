#pragma once
// ConsoleKeys: keys from the console's key events. Every event the console
// holds is taken in at once and turned into keys (keysOfEvent), which wait in
// order here until read, so the type-ahead is kept whole and "a key is
// waiting" is exact: releases, modifiers and the console's other events are
// no keys. A change of the window's size among them is reported, so that the
// whole screen is drawn again.

#include <windows.h>

#include <deque>

#include "console/io/console.hpp"
#include "platform/windows/windows_console.hpp"

namespace tasvenko {

class ConsoleKeys : public KeySource {
  public:
    explicit ConsoleKeys(WindowsConsole& console) : console_(console) {}

    Key readKey() override;
    bool keyWaiting() override;
    void discardTypeAhead() override;

  private:
    // Takes in the events there are, waiting for one when there are none.
    void takeEvents();
    void takeWaitingEvents();

    WindowsConsole& console_;
    std::deque<Key> keys_;
};

}  // namespace tasvenko
