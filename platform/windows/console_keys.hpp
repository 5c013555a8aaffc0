#pragma once
// ConsoleKeys: keys from the console's key events. Every event the console
// holds is taken in at once and turned into keys (keysOfEvent), which wait in
// order here until read, so the type-ahead is kept whole and "a key is
// waiting" is exact: releases, modifiers and the console's other events are
// no keys. A change of the window's size is answered while the events are
// taken in (the whole screen is drawn again).

#include <windows.h>

#include <deque>
#include <functional>
#include <utility>

#include "console/io/console.hpp"
#include "platform/windows/windows_console.hpp"

namespace tasvenko {

class ConsoleKeys : public KeySource {
  public:
    ConsoleKeys(WindowsConsole& console, std::function<void()> windowChanged)
        : console_(console), windowChanged_(std::move(windowChanged)) {}

    Key readKey() override;
    bool keyWaiting() override;
    void discardTypeAhead() override;

  private:
    // Takes in the events there are, waiting for one when there are none.
    void takeEvents();
    void takeWaitingEvents();

    WindowsConsole& console_;
    std::function<void()> windowChanged_;
    std::deque<Key> keys_;
};

}  // namespace tasvenko
