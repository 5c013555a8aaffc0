#pragma once
// Console: the one TextScreen together with where keys come from and where the
// screen is shown. Screens and line entry take a Console&; the program builds it
// from the terminal (or redirected standard input), tests from scripted keys and
// a display that records frames.

#include <functional>
#include <string_view>

#include "console/error_stop.hpp"
#include "console/key.hpp"
#include "console/text_screen.hpp"

namespace tasvenko {

class KeySource {
  public:
    virtual ~KeySource() = default;
    // Blocks until a key is there. A terminal source redraws the display itself
    // when it must while waiting (resize, return from suspension).
    virtual Key readKey() = 0;
    // A key is waiting: typed ahead and not yet read.
    virtual bool keyWaiting() = 0;
    virtual void discardTypeAhead() = 0;
};

class Display {
  public:
    virtual ~Display() = default;
    // Shows the screen: sends what changed since the last frame.
    virtual void present(const TextScreen& screen) = 0;
    virtual void bell() = 0;
};

struct ConsoleStreams {
    bool inputIsConsole = true;   // standard input is the terminal, not redirected
    bool outputIsConsole = true;  // standard output is the terminal, not redirected
    // Where the failure line goes when standard output is redirected.
    std::function<void(std::string_view)> writeStandardOutput;
};

class Console {
  public:
    Console(KeySource& keys, Display& display, ConsoleStreams streams = {});
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Waits for the next key. The frame is sent only when no key is waiting, so
    // typed-ahead keys and pastes are handled without drawing in between.
    Key readKey();
    bool keyWaiting() { return keys_.keyWaiting(); }
    void discardTypeAhead() { keys_.discardTypeAhead(); }
    // Sends the frame now (before the program ends).
    void present() { display_.present(screen); }

    TextScreen screen;
    StopLocation location;  // set by the main loop before each of its steps
    ConsoleStreams streams;

  private:
    KeySource& keys_;
    Display& display_;
};

}  // namespace tasvenko
