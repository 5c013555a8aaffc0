#pragma once
// A key script that drives both the real program and the headless console:
// each key holds the bytes a terminal sends for it and the Key that line entry
// receives for them. Checkpoints name the moments at which the two are compared.

#include <string>
#include <string_view>
#include <vector>

#include "core/keys/key.hpp"

namespace tasvenko::testing {

struct ScriptKey {
    std::string bytes;  // what the terminal sends
    Key key;            // what line entry receives
    // The key is complete only once the escape time-out has passed with
    // nothing after it (a lone Esc): the next key must not follow at once.
    bool needsTimeOut = false;
};

struct Checkpoint {
    std::string name;
    std::size_t keyCount;  // keys typed before it
};

class KeyScript {
  public:
    // Plain ASCII characters, each one key (CR is Enter, as a terminal sends it).
    KeyScript& type(std::string_view text) {
        for (char c : text) add(std::string(1, c), Key::character(static_cast<std::uint8_t>(c)));
        return *this;
    }
    // A character sent as UTF-8 that line entry receives as its code page 437 code.
    KeyScript& character(std::string utf8, std::uint8_t code) {
        return add(std::move(utf8), Key::character(code));
    }
    KeyScript& enter() { return add("\r", Key::character(13)); }
    // The terminal's erase character (127) is Backspace, code 8.
    KeyScript& backspace() { return add("\x7f", Key::character(8)); }
    KeyScript& tab() { return add("\t", Key::character(9)); }
    KeyScript& ctrl(char letter) {
        auto code = static_cast<std::uint8_t>(letter & 0x1F);
        return add(std::string(1, static_cast<char>(code)), Key::character(code));
    }
    KeyScript& escape() {
        add("\x1b", Key::character(27));
        keys_.back().needsTimeOut = true;
        return *this;
    }
    KeyScript& left() { return add("\x1b[D", Key::of(KeyCode::left)); }
    KeyScript& right() { return add("\x1b[C", Key::of(KeyCode::right)); }
    KeyScript& up() { return add("\x1b[A", Key::of(KeyCode::up)); }
    KeyScript& home() { return add("\x1b[H", Key::of(KeyCode::home)); }
    KeyScript& end() { return add("\x1b[F", Key::of(KeyCode::end)); }
    KeyScript& insert() { return add("\x1b[2~", Key::of(KeyCode::insert)); }
    KeyScript& del() { return add("\x1b[3~", Key::of(KeyCode::del)); }
    KeyScript& ctrlLeft() { return add("\x1b[1;5D", Key::of(KeyCode::ctrlLeft)); }
    KeyScript& ctrlRight() { return add("\x1b[1;5C", Key::of(KeyCode::ctrlRight)); }
    KeyScript& ctrlEnd() { return add("\x1b[1;5F", Key::of(KeyCode::ctrlEnd)); }
    KeyScript& f(int number) {
        static const char* const sequences[] = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",
                                                "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~",
                                                "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~"};
        return add(sequences[number - 1],
                   Key::of(static_cast<KeyCode>(static_cast<int>(KeyCode::f1) + number - 1)));
    }
    // A line typed and ended with Enter.
    KeyScript& line(std::string_view text) { return type(text).enter(); }

    KeyScript& checkpoint(std::string name) {
        checkpoints_.push_back({std::move(name), keys_.size()});
        return *this;
    }

    const std::vector<ScriptKey>& keys() const { return keys_; }
    const std::vector<Checkpoint>& checkpoints() const { return checkpoints_; }

  private:
    KeyScript& add(std::string bytes, Key key) {
        keys_.push_back({std::move(bytes), key, false});
        return *this;
    }

    std::vector<ScriptKey> keys_;
    std::vector<Checkpoint> checkpoints_;
};

}  // namespace tasvenko::testing
