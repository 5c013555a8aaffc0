#pragma once
// Test doubles for the console: keys from a script and a display that records
// what it was asked to show.

#include <chrono>
#include <deque>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/console.hpp"
#include "support/screen_picture.hpp"

namespace tasvenko::testing {

// Keys from a list. Typed text gives each byte's key as redirected standard
// input does, and once the list is used up it reports the end of input. While keys remain,
// keyWaiting() is true, so a script arrives like a paste; stopTyping() marks a moment after the
// keys so far in which nothing is waiting, until the next key is read. The key prompt's pause takes
// no time here.
class ScriptedKeys : public KeySource {
  public:
    ScriptedKeys() = default;
    explicit ScriptedKeys(std::string_view typed) { type(typed); }

    void type(std::string_view typed) {
        for (char c : typed) keys_.push_back({keyOfByte(static_cast<std::uint8_t>(c))});
    }
    void press(KeyCode code) { keys_.push_back({Key::of(code)}); }
    void press(Key key) { keys_.push_back({key}); }
    // The window changes to `size` at this point of the script.
    void resize(WindowSize size) { keys_.push_back({InputEvent::windowChange(size)}); }
    void stopTyping() {
        if (keys_.empty()) {
            pausing_ = true;
        } else {
            keys_.back().pauseAfter = true;
        }
    }

    InputEvent nextEvent() override {
        ++reads;
        pausing_ = false;
        if (keys_.empty()) return InputEvent::endOfInput();
        Scripted next = keys_.front();
        keys_.pop_front();
        pausing_ = next.pauseAfter;
        return next.event;
    }
    bool keyWaiting() override { return !pausing_ && !keys_.empty(); }
    void discardTypeAhead() override {
        discarded += static_cast<int>(keys_.size());
        keys_.clear();
    }
    void pause(std::chrono::milliseconds) override {}
    std::size_t remaining() const { return keys_.size(); }

    int reads = 0;
    int discarded = 0;

  private:
    struct Scripted {
        InputEvent event;
        bool pauseAfter = false;
    };
    std::deque<Scripted> keys_;
    bool pausing_ = false;
};

// The next key of `keys`, past the window changes it tells first (which the
// console acts on; here they are only passed).
inline Key nextKey(KeySource& keys) {
    for (;;) {
        const InputEvent event = keys.nextEvent();
        if (event.kind != InputEvent::Kind::windowChange) return event.key;
    }
}

// Records the frames and bells the console sends.
class RecordingDisplay : public Display {
  public:
    void present(const TextScreen& screen) override {
        ++frames;
        last = screen;
        events.push_back('F');
    }
    void bell() override {
        ++bells;
        events.push_back('B');
    }
    void windowChanged(WindowSize size) override {
        window = size;
        events.push_back('W');
    }
    int frames = 0;
    int bells = 0;
    std::string events;  // 'F' a frame, 'B' a bell, 'W' a window change, in order
    WindowSize window;
    TextScreen last;
};

// A scripted console with standard input and output both the console unless
// the test says otherwise.
struct ScriptedConsole {
    explicit ScriptedConsole(std::string_view typed = {}, ConsoleStreams streams = {})
        : keys(typed), console(keys, display, withOutput(streams)) {}

    ConsoleStreams withOutput(ConsoleStreams streams) {
        if (!streams.writeStandardOutput) {
            streams.writeStandardOutput = [this](std::string_view text) { out << text; };
        }
        return streams;
    }

    std::ostringstream out;
    ScriptedKeys keys;
    RecordingDisplay display;
    Console console;
};

}  // namespace tasvenko::testing
