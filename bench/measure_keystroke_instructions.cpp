// The instructions one keystroke costs, counted by callgrind between two
// toggles. The program runs in-process on the real terminal layer over a
// pseudo-terminal: its keys are read from the terminal and decoded, its frames
// rendered and written there. This program plays the person at the other end,
// typing a byte only when the program asks for a key (so every key is
// answered with a frame) and reading what is written back. The title screen,
// Enter, then the main menu's entry box. Two measurements, one per run:
//   key    the second character typed into the box: the byte read and
//          decoded, the edit, the check that no key waits, and the frame that
//          shows it rendered and written
//   frame  one full-frame present: the main menu drawn from nothing (the
//          display forgets what the terminal shows first)
// Run (tools/run-bench does this and reads "Collected"):
//   valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=/dev/null
//     ./build-bench/bench/measure_keystroke_instructions key

#include <fcntl.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/posix/signal_pipe.hpp"
#include "platform/posix/signal_response.hpp"
#include "platform/posix/terminal.hpp"
#include "platform/posix/terminal_keys.hpp"
#include "platform/terminal/terminal_display.hpp"
#include "shell/run_program.hpp"
#include "support/pty/pty_pair.hpp"

namespace {

using tasvenko::InputEvent;
using tasvenko::Key;

enum class Measured { key, frame };

// Enter at the title, then "1" and the measured "0" in the menu's entry box.
constexpr std::string_view typed = "\r10";
constexpr std::size_t measuredKey = 2;
constexpr int fullFramePresent = 2;  // the main menu's first frame

// The person at the terminal: types the next byte when a key is asked for,
// and keeps reading what the program writes so the terminal never fills up.
class Typist {
  public:
    explicit Typist(int master) : master_(master) {
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    bool typeNext() {
        drain();
        if (next_ == typed.size()) return false;
        if (::write(master_, &typed[next_], 1) != 1) std::perror("write");
        ++next_;
        return true;
    }
    std::size_t typedCount() const { return next_; }
    void drain() {
        char bytes[65536];
        while (::read(master_, bytes, sizeof bytes) > 0) {
        }
    }

  private:
    int master_;
    std::size_t next_ = 0;
};

// The terminal's key source, with the measurement started as the measured
// key's byte is read.
class MeasuredKeys : public tasvenko::KeySource {
  public:
    MeasuredKeys(tasvenko::KeySource& keys, Typist& typist, Measured measured)
        : keys_(keys), typist_(typist), measured_(measured) {}
    InputEvent nextEvent() override {
        if (!typist_.typeNext()) return Key::of(tasvenko::KeyCode::endOfInput);
        if (measured_ == Measured::key && typist_.typedCount() == measuredKey + 1) {
            measuring = true;
            CALLGRIND_TOGGLE_COLLECT;
        }
        return keys_.nextEvent();
    }
    bool keyWaiting() override { return keys_.keyWaiting(); }
    void discardTypeAhead() override { keys_.discardTypeAhead(); }

    bool measuring = false;

  private:
    tasvenko::KeySource& keys_;
    Typist& typist_;
    Measured measured_;
};

// The terminal display, with the measurement ended after the frame that
// answers the measured key, or taken around one full frame.
class MeasuredDisplay : public tasvenko::Display {
  public:
    MeasuredDisplay(tasvenko::TerminalDisplay& display, MeasuredKeys& keys, Measured measured)
        : display_(display), keys_(keys), measured_(measured) {}
    void present(const tasvenko::TextScreen& screen) override {
        bool fullFrame = measured_ == Measured::frame && ++presents_ == fullFramePresent;
        if (fullFrame) {
            display_.windowChanged(tasvenko::WindowSize{});
            CALLGRIND_TOGGLE_COLLECT;
        }
        display_.present(screen);
        if (fullFrame || keys_.measuring) {
            CALLGRIND_TOGGLE_COLLECT;
            keys_.measuring = false;
        }
    }
    void bell() override { display_.bell(); }
    void windowChanged(tasvenko::WindowSize size) override { display_.windowChanged(size); }

  private:
    tasvenko::TerminalDisplay& display_;
    MeasuredKeys& keys_;
    Measured measured_;
    int presents_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "key") != 0 && std::strcmp(argv[1], "frame") != 0)) {
        std::fprintf(stderr, "usage: %s key|frame   (under valgrind --tool=callgrind)\n", argv[0]);
        return 2;
    }
    Measured measured = std::strcmp(argv[1], "key") == 0 ? Measured::key : Measured::frame;
    tasvenko::testing::PtyPair pty(tasvenko::screenRows, tasvenko::screenColumns);
    tasvenko::SignalPipe signalPipe;
    tasvenko::Terminal terminal(pty.slave, false);
    if (!terminal.takeOver()) return 1;
    tasvenko::TerminalDisplay display(terminal, tasvenko::TerminalCapabilities{},
                                      tasvenko::WindowSize{});
    tasvenko::SignalResponse signals(signalPipe, &terminal);
    tasvenko::TerminalKeys terminalKeys(terminal, signals, true);

    Typist typist(pty.master);
    MeasuredKeys keys(terminalKeys, typist, measured);
    MeasuredDisplay measuredDisplay(display, keys, measured);
    // The typed bytes run out inside the menu's entry: the end of the run, as
    // at the end of redirected input, so nothing waits for a key.
    tasvenko::Console console(keys, measuredDisplay, tasvenko::ConsoleStreams{false, true, {}});
    tasvenko::runProgram(console);
    terminal.restore();
    typist.drain();
    std::printf("measured: %s\n", argv[1]);
    return 0;
}
