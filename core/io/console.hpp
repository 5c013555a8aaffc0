#pragma once
// Console: the one TextScreen together with where keys come from and where the
// screen is shown. Screens and line entry take a Console&; each platform builds
// it from its own key source and display, tests from scripted keys and a
// display that records frames. Nothing above the platforms knows which one runs.
//
// A change of the window (its size, or the terminal taken back after a
// suspension) takes one road on every platform: the key source notices it
// while it waits and returns it as an event; the console tells the display,
// which forgets what it showed, and presents the screen again, whole.

#include <chrono>
#include <functional>
#include <string_view>

#include "core/io/input_event.hpp"
#include "core/io/window_size.hpp"
#include "core/keys/key.hpp"
#include "core/screen/text_screen.hpp"
#include "core/text/program_stop.hpp"

namespace tasvenko {

class KeySource {
  public:
    virtual ~KeySource() = default;
    // Blocks until a key is there, the window changed or the input ended. A
    // change noticed while keys are still waiting comes before them.
    virtual InputEvent nextEvent() = 0;
    // A key is waiting: typed ahead and not yet read.
    virtual bool keyWaiting() = 0;
    virtual void discardTypeAhead() = 0;
    // Lets a moment pass in which keys may still arrive (the key prompt's pause).
    virtual void pause(std::chrono::milliseconds duration);
};

class Display {
  public:
    virtual ~Display() = default;
    // Shows the screen: sends what changed since the last frame.
    virtual void present(const TextScreen& screen) = 0;
    virtual void bell() = 0;
    // The window has this size now: nothing shown is known any more, and the
    // next frame draws everything (or the size notice, when the screen does
    // not fit).
    virtual void windowChanged(WindowSize size) = 0;
    // The program stopped and the screen shows why: `line` (the failure line
    // without its line breaks, or the break's word) and, when `keyAwaited`,
    // the key prompt. A display that cannot show the screen names the stop
    // itself; one that shows the screen has nothing to add.
    virtual void stopShown(std::string_view line, bool keyAwaited) {
        (void)line;
        (void)keyAwaited;
    }
    // The program ends, after its last frame. A display that shows a notice
    // in place of the screen erases it, leaving the stop's line, if any, alone
    // on the first line, so that what runs next starts on a clean line.
    virtual void finish() {}
};

struct ConsoleStreams {
    bool inputIsConsole = true;   // standard input is the console, not redirected
    bool outputIsConsole = true;  // standard output is the console, not redirected
    // Where the failure line goes when standard output is redirected.
    std::function<void(std::string_view)> writeStandardOutput;
};

class Console final {
  public:
    Console(KeySource& keys, Display& display, ConsoleStreams streams = {});
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Waits for the next key (the key `endOfInput` once input has ended). The
    // frame is sent only when no key is waiting, so typed-ahead keys and
    // pastes are handled without drawing in between. A change of the window
    // met on the way is acted on here: the screen is drawn again, whole.
    Key readKey();
    // Shows the frame so far, then sounds the bell.
    void beep();
    int beepCount() const { return beepCount_; }
    bool keyWaiting() { return keys_.keyWaiting(); }
    void discardTypeAhead() { keys_.discardTypeAhead(); }
    void pause(std::chrono::milliseconds duration) { keys_.pause(duration); }
    // Sends the frame now (before the program ends).
    void present() { display_.present(screen); }
    // The last frame, then the display's end (see Display::finish).
    void finish() {
        display_.present(screen);
        display_.finish();
    }
    // Tells the display that the program stopped (see Display::stopShown).
    void stopShown(std::string_view line, bool keyAwaited) { display_.stopShown(line, keyAwaited); }

    TextScreen screen;
    StopLocation location;  // set by the main loop before each of its steps
    ConsoleStreams streams;

  private:
    KeySource& keys_;
    Display& display_;
    int beepCount_ = 0;
};

}  // namespace tasvenko
