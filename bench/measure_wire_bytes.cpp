// Bytes on the wire for a fixed session of the whole program: the main loop runs
// in-process on a console whose keys are typed one by one (nothing is waiting
// after each key, so every key is answered with a frame, as for a person at
// the keyboard) and whose display renders each frame as the terminal display
// does, counting bytes. Beside each frame: the lower bound (see
// wire_lower_bound.hpp) and what a full redraw would have cost. Run:
//   ./build-bench/bench/measure_wire_bytes

#include <cstdio>
#include <string>
#include <vector>

#include "figure_line.hpp"
#include "platform/terminal/renderer.hpp"
#include "shell/run_program.hpp"
#include "wire_lower_bound.hpp"

namespace {

using tasvenko::InputEvent;
using tasvenko::Key;
using tasvenko::KeyCode;
using tasvenko::TextScreen;

struct ScriptKey {
    const char* name;
    Key key;
};

constexpr Key enter = Key::character(13);
constexpr Key digit(char c) {
    return Key::character(static_cast<std::uint8_t>(c));
}

// Title, main menu, calculation 1 with 2 and 3, back to the menu, exit.
const std::vector<ScriptKey> referenceSession = {
    {"Enter", enter},  {"1", digit('1')}, {"Enter", enter}, {"2", digit('2')},
    {"Enter", enter},  {"3", digit('3')}, {"Enter", enter}, {"Enter", enter},
    {"1", digit('1')}, {"0", digit('0')}, {"Enter", enter},
};

// Keys as a person types them: one at a time, none ever waiting.
class TypedKeys : public tasvenko::KeySource {
  public:
    explicit TypedKeys(const std::vector<ScriptKey>& script) : script_(script) {}
    InputEvent nextEvent() override {
        if (next_ == script_.size()) return Key::of(KeyCode::endOfInput);
        lastName_ = script_[next_].name;
        return script_[next_++].key;
    }
    bool keyWaiting() override { return false; }
    void discardTypeAhead() override {}
    const char* lastName() const { return lastName_; }
    bool allRead() const { return next_ == script_.size(); }

  private:
    const std::vector<ScriptKey>& script_;
    std::size_t next_ = 0;
    const char* lastName_ = "(start)";
};

struct FrameCost {
    std::string after;
    long ours;
    long bound;
    long full;
};

class CountingDisplay : public tasvenko::Display {
  public:
    explicit CountingDisplay(const TypedKeys& keys) : keys_(keys) {
        ours_.resize(tasvenko::screenRows, tasvenko::screenColumns);
        redraw_.resize(tasvenko::screenRows, tasvenko::screenColumns);
    }
    void present(const TextScreen& screen) override {
        bytes_.clear();
        ours_.render(screen, bytes_);
        long ours = static_cast<long>(bytes_.size());
        bytes_.clear();
        redraw_.invalidate();
        redraw_.render(screen, bytes_);
        frames.push_back(
            {keys_.lastName(), ours, bound_.frame(screen), static_cast<long>(bytes_.size())});
    }
    // The bell is one byte for us and for the bound alike.
    void bell() override { frames.push_back({"(bell)", 1, 1, 1}); }
    // The session keeps to one window.
    void windowChanged(tasvenko::WindowSize) override {}

    std::vector<FrameCost> frames;

  private:
    const TypedKeys& keys_;
    tasvenko::Renderer ours_{tasvenko::TerminalCapabilities{}};
    tasvenko::Renderer redraw_{tasvenko::TerminalCapabilities{}};
    tasvenko::bench::WireLowerBound bound_;
    std::string bytes_;
};

}  // namespace

int main() {
    TypedKeys keys(referenceSession);
    CountingDisplay display(keys);
    // Nothing of a stop would reach the screen: the session must end at its exit entry.
    tasvenko::Console console(keys, display, tasvenko::ConsoleStreams{false, false, {}});
    if (tasvenko::runProgram(console) != 0 || !keys.allRead()) {
        std::printf("the session stopped early\n");
        return 1;
    }

    std::printf("%5s  %-10s %8s %8s %8s %7s\n", "frame", "after key", "ours", "bound", "redraw",
                "ratio");
    long ours = 0, bound = 0, full = 0;
    int number = 0;
    for (const FrameCost& frame : display.frames) {
        ours += frame.ours;
        bound += frame.bound;
        full += frame.full;
        double ratio =
            frame.bound ? static_cast<double>(frame.ours) / static_cast<double>(frame.bound) : 1.0;
        std::printf("%5d  %-10s %8ld %8ld %8ld %6.2fx\n", ++number, frame.after.c_str(), frame.ours,
                    frame.bound, frame.full, ratio);
    }
    double ratio = static_cast<double>(ours) / static_cast<double>(bound);
    std::printf("%5s  %-10s %8ld %8ld %8ld %6.2fx\n", "total", "", ours, bound, full, ratio);

    constexpr double target = 1.10;
    tasvenko::bench::printFigure("1 wire bytes, reference session / lower bound",
                                 tasvenko::bench::decimals(ratio, 3) + "x (" +
                                     std::to_string(ours) + " / " + std::to_string(bound) +
                                     " B; redraws " + std::to_string(full) + " B)",
                                 "<= 1.10x", ratio <= target);
    return 0;
}
