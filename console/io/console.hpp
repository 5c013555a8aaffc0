#pragma once
// Console: the one TextScreen together with where keys come from and where the
// screen is shown. Screens and line entry take a Console&; each platform builds
// it from its own key source and display, tests from scripted keys and a
// display that records frames. Nothing above the platforms knows which one runs.
//
// A change of the window (its size, or the terminal taken back after a
// suspension) takes one road on every platform: the key source notices it
// while it waits and reports it; the console tells the display, which forgets
// what it showed, and presents the screen again, whole.

#include <chrono>
#include <functional>
#include <string_view>

#include "console/io/window_size.hpp"
#include "console/keys/key.hpp"
#include "console/screen/text_screen.hpp"
#include "console/text/program_stop.hpp"

namespace tasvenko {

class WindowListener {
  public:
    virtual void windowChanged(WindowSize size) = 0;

  protected:
    ~WindowListener() = default;
};

class KeySource {
  public:
    virtual ~KeySource() = default;
    // Blocks until a key is there. A change of the window noticed meanwhile is
    // reported (reportWindowChange) and the wait goes on.
    virtual Key readKey() = 0;
    // A key is waiting: typed ahead and not yet read.
    virtual bool keyWaiting() = 0;
    virtual void discardTypeAhead() = 0;
    // Lets a moment pass in which keys may still arrive (the key prompt's pause).
    virtual void pause(std::chrono::milliseconds duration);

    void listenForWindowChanges(WindowListener* listener) { windowListener_ = listener; }

  protected:
    // The window has this size now, or must be drawn anew whole at this size.
    void reportWindowChange(WindowSize size);

  private:
    WindowListener* windowListener_ = nullptr;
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

class Console final : private BeepListener, private WindowListener {
  public:
    Console(KeySource& keys, Display& display, ConsoleStreams streams = {});
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;
    ~Console();

    // Waits for the next key. The frame is sent only when no key is waiting, so
    // typed-ahead keys and pastes are handled without drawing in between.
    Key readKey();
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
    // A beep shows the frame so far, then sounds.
    void beeped() override;
    // The screen drawn again, whole, for the new window.
    void windowChanged(WindowSize size) override;

    KeySource& keys_;
    Display& display_;
};

}  // namespace tasvenko
