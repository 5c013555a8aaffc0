#pragma once
// InputEvent: what a key source has to tell when it is asked: a key, a change
// of the window (its size, or the terminal taken back after a suspension:
// either way the screen is drawn again whole), or the end of input. The
// console acts on each; nothing is reported behind its back.

#include <cstdint>
#include <optional>

#include "core/io/window_size.hpp"
#include "core/keys/key.hpp"

namespace tasvenko {

struct InputEvent {
    enum class Kind : std::uint8_t { key, windowChange, endOfInput };

    // A key; the key `endOfInput` is the end of input.
    constexpr InputEvent(Key typed)  // NOLINT(google-explicit-constructor): every key is an event
        : kind(typed.code == KeyCode::endOfInput ? Kind::endOfInput : Kind::key), key(typed) {}
    static constexpr InputEvent windowChange(WindowSize size) {
        InputEvent event{Key::of(KeyCode::noCharacter)};
        event.kind = Kind::windowChange;
        event.size = size;
        return event;
    }
    static constexpr InputEvent endOfInput() { return InputEvent{Key::of(KeyCode::endOfInput)}; }

    friend bool operator==(const InputEvent& a, const InputEvent& b) {
        return a.kind == b.kind && a.key == b.key &&
               (a.kind != Kind::windowChange ||
                (a.size.rows == b.size.rows && a.size.columns == b.size.columns));
    }
    friend bool operator!=(const InputEvent& a, const InputEvent& b) { return !(a == b); }

    Kind kind;
    Key key;          // for a window change: no key
    WindowSize size;  // for a window change: the window's size now
};

// A change of the window that a key source noticed while it waited and has
// not told yet. A later change replaces an earlier one: only the window as it
// is now is drawn.
class PendingWindowChange {
  public:
    void note(WindowSize size) { size_ = size; }
    // The change as the next event, if there is one; then none is pending.
    std::optional<InputEvent> take() {
        if (!size_) return std::nullopt;
        const InputEvent event = InputEvent::windowChange(*size_);
        size_.reset();
        return event;
    }

  private:
    std::optional<WindowSize> size_;
};

}  // namespace tasvenko
