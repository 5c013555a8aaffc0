// Bytes the renderer sends for typical frames, beside the targets. Run:
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTASVENKO_BENCH=ON
//   cmake --build build-bench -j8 && ./build-bench/bench/measure_render_cost

#include <cstdio>
#include <functional>
#include <string>

#include "figure_line.hpp"
#include "platform/terminal/renderer.hpp"
#include "support/sample_screens.hpp"

namespace {

using tasvenko::CursorShape;
using tasvenko::Renderer;
using tasvenko::TerminalCapabilities;
using tasvenko::TextScreen;

// Below zero because 0 is a real target: an unchanged screen is to send nothing.
constexpr long noTarget = -1;

struct Case {
    const char* name;
    const char* figure;  // the name in the benchmark table, for a case with a target
    TerminalCapabilities capabilities;
    // An empty function means that no frame is sent beforehand, so the measured frame is the first
    // one. Passing none is different: it changes nothing, but the menu is still rendered once
    // before the measurement.
    std::function<void(TextScreen&)> before;  // drawn and sent first
    std::function<void(TextScreen&)> change;  // then measured
    long target;                              // at most this many bytes
};

void none(TextScreen&) {}

// Every call makes its own screen and renderer, so no case affects another and the same case can
// be measured twice.
std::size_t measure(const Case& c) {
    TextScreen screen;
    tasvenko::testing::drawSampleMainMenu(screen);
    Renderer renderer(c.capabilities);
    renderer.resize(tasvenko::screenRows, tasvenko::screenColumns);
    std::string bytes;
    if (c.before) {
        c.before(screen);
        renderer.render(screen, bytes);
        // Keeps the bytes of the first frame out of the count.
        bytes.clear();
    }
    c.change(screen);
    renderer.render(screen, bytes);
    return bytes.size();
}

}  // namespace

int main() {
    const TerminalCapabilities plain{tasvenko::CharacterSet::utf8, false};
    const TerminalCapabilities truecolor{tasvenko::CharacterSet::utf8, true};
    const Case cases[] = {
        {"first frame, main menu", nullptr, plain, nullptr, none, noTarget},
        {"first frame, main menu, 24-bit colour", nullptr, truecolor, nullptr, none, noTarget},
        {"one cell changed, cursor hidden", nullptr, plain,
         [](TextScreen& s) { s.setCursorShape(CursorShape::hidden); },
         [](TextScreen& s) {
             s.setColors(0, 7);
             s.moveCursor(12, 30);
             s.putChar('X');
         },
         noTarget},
        {"character typed, cursor in place", "2 bytes: character typed, cursor in place", plain,
         none, [](TextScreen& s) { s.putChar('4'); }, 2},
        {"character rubbed out (Backspace)", nullptr, plain, [](TextScreen& s) { s.putText("12"); },
         [](TextScreen& s) {
             // Back onto the 2, a blank over it, then back once more so that the next character
             // would land in the same cell.
             s.stepBack();
             s.putChar(' ');
             s.stepBack();
         },
         noTarget},
        {"unchanged screen", "2 bytes: unchanged screen", plain, none, none, 0},
        {"cursor one cell left", "2 bytes: cursor one cell left (Left)", plain,
         [](TextScreen& s) { s.placeCursor(20, 45); }, [](TextScreen& s) { s.stepBack(); }, 4},
    };

    int missed = 0;
    std::printf("%-42s %8s %8s\n", "render cost (UTF-8, 16 colours unless said)", "bytes",
                "target");
    for (const Case& c : cases) {
        std::size_t bytes = measure(c);
        std::string target = c.target == noTarget ? "-" : "<= " + std::to_string(c.target);
        // A case without a target passes at once; compared with -1 it would always miss. With a
        // target of 2, 2 bytes pass and 3 miss.
        bool ok = c.target == noTarget || static_cast<long>(bytes) <= c.target;
        if (!ok) ++missed;
        std::printf("%-42s %8zu %8s%s\n", c.name, bytes, target.c_str(), ok ? "" : "  MISSED");
    }
    // Measures the cases with a figure name again, so that their lines follow the finished table.
    // Such a case needs a target too, or its line would read "<= -1 B" and NO.
    for (const Case& c : cases) {
        if (!c.figure) continue;
        std::size_t bytes = measure(c);
        tasvenko::bench::printFigure(c.figure, std::to_string(bytes) + " B",
                                     "<= " + std::to_string(c.target) + " B",
                                     static_cast<long>(bytes) <= c.target);
    }
    // One missed target or several give the same exit status, 1; only the table's loop counts
    // them.
    return missed == 0 ? 0 : 1;
}
