// The instructions one keystroke costs, counted by callgrind between two
// toggles. The whole program runs in-process: the title screen, Enter, then the
// main menu's entry box. Two measurements, one per run:
//   key    one character typed into the box: its byte decoded, the edit, and
//          the frame that shows it rendered and written
//   frame  one full-frame present: the main menu drawn from nothing (the
//          renderer forgets what the terminal shows first)
// Run (tools/run-bench does this and reads "Collected"):
//   valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=/dev/null
//     ./build-bench/bench/measure_keystroke_instructions key

#include <fcntl.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "console/key_decoder.hpp"
#include "console/renderer.hpp"
#include "shell/main_loop.hpp"

namespace {

using tasvenko::Key;

enum class Measured { key, frame };

// The bytes a person types: Enter at the title, then "1" and the measured "0"
// in the menu's entry box. Nothing is ever waiting, so each key gets a frame.
constexpr std::string_view typed = "\r10";
constexpr std::size_t measuredKeyIndex = 2;
constexpr int fullFramePresent = 2;  // the main menu's first frame

class DecodedKeys : public tasvenko::KeySource {
  public:
    explicit DecodedKeys(Measured measured) : measured_(measured) {}
    Key readKey() override {
        if (auto key = decoder_.next()) return *key;
        if (next_ == typed.size()) return Key::of(tasvenko::KeyCode::endOfInput);
        if (measured_ == Measured::key && next_ == measuredKeyIndex) {
            CALLGRIND_TOGGLE_COLLECT;
            measuring = true;
        }
        decoder_.add(static_cast<std::uint8_t>(typed[next_++]));
        return decoder_.next().value_or(Key::of(tasvenko::KeyCode::noCharacter));
    }
    bool keyWaiting() override { return decoder_.hasPending(); }
    void discardTypeAhead() override { decoder_.discard(); }

    bool measuring = false;

  private:
    Measured measured_;
    tasvenko::KeyDecoder decoder_;
    std::size_t next_ = 0;
};

// Renders each frame into one reused buffer and writes it out, as the terminal
// display does.
class WritingDisplay : public tasvenko::Display {
  public:
    WritingDisplay(Measured measured, DecodedKeys& keys, int fd)
        : measured_(measured), keys_(keys), fd_(fd) {
        renderer_.resize(tasvenko::screenRows, tasvenko::screenColumns);
    }
    void present(const tasvenko::TextScreen& screen) override {
        bool fullFrame = measured_ == Measured::frame && ++presents_ == fullFramePresent;
        if (fullFrame) {
            renderer_.invalidate();
            CALLGRIND_TOGGLE_COLLECT;
        }
        frame_.clear();
        renderer_.render(screen, frame_);
        if (::write(fd_, frame_.data(), frame_.size()) < 0) std::perror("write");
        if (fullFrame || keys_.measuring) {
            CALLGRIND_TOGGLE_COLLECT;
            keys_.measuring = false;
            bytes = frame_.size();
        }
    }
    void bell() override {}

    std::size_t bytes = 0;  // of the measured frame

  private:
    Measured measured_;
    DecodedKeys& keys_;
    int fd_;
    int presents_ = 0;
    tasvenko::Renderer renderer_{tasvenko::TerminalCapabilities{}};
    std::string frame_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "key") != 0 && std::strcmp(argv[1], "frame") != 0)) {
        std::fprintf(stderr, "usage: %s key|frame   (under valgrind --tool=callgrind)\n", argv[0]);
        return 2;
    }
    Measured measured = std::strcmp(argv[1], "key") == 0 ? Measured::key : Measured::frame;
    int sink = ::open("/dev/null", O_WRONLY);
    DecodedKeys keys(measured);
    WritingDisplay display(measured, keys, sink);
    tasvenko::Console console(keys, display);
    try {
        tasvenko::MainLoop(console);
    } catch (const tasvenko::ProgramStop&) {
        // The typed bytes ran out inside the menu's entry: the end of the run.
    }
    std::printf("measured %s: a frame of %zu bytes\n", argv[1], display.bytes);
    ::close(sink);
    return 0;
}
