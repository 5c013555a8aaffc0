// Key-to-echo latency in a pseudo-terminal: one byte written to the master side
// until the first byte of its echo comes back, over a thousand keys, for the
// program (typing into the main menu's entry box) and for a minimal raw-mode
// echo program measured the same way. The keys alternate between a digit and
// Backspace, so the entry never fills up. Run:
//   ./build-bench/bench/measure_echo_latency build-bench/tasvenko
//       build-bench/bench/measure_echo_reference

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "figure_line.hpp"
#include "support/pty/pty_session.hpp"

namespace {

using tasvenko::testing::nowNanoseconds;
using tasvenko::testing::PtySession;

constexpr int warmUpKeys = 50;
constexpr int measuredKeys = 1000;
// After the first byte of an echo, the rest of it is collected until the line
// has been quiet this long, so no byte of one echo is taken for the next.
constexpr int echoQuietMs = 3;
constexpr int frameQuietMs = 300;  // a whole screen has been drawn

struct Latencies {
    std::vector<double> typed;      // microseconds, a digit typed
    std::vector<double> backspace;  // microseconds, Backspace
    std::vector<double> all;
};

// Both programs run side by side and take the keys in turn, so that whatever
// the machine does meanwhile (other load, clock changes) falls on both alike.
class EchoTimer {
  public:
    EchoTimer(const std::string& program, const std::string& setUpKeys)
        : program_(program), process_(program) {
        process_.readUntilQuiet(frameQuietMs);
        if (setUpKeys.empty()) return;
        process_.type(setUpKeys);
        process_.readUntilQuiet(frameQuietMs);
    }

    // Types one key and times its echo; false when none came.
    bool timeKey(int key) {
        bool typed = key % 2 == 0;
        long long start = nowNanoseconds();
        process_.type(typed ? "5" : "\b");
        if (process_.readSome(2000) == 0) {
            std::fprintf(stderr, "%s: no echo for key %d\n", program_.c_str(), key);
            return false;
        }
        double micros = static_cast<double>(nowNanoseconds() - start) / 1000.0;
        process_.readUntilQuiet(echoQuietMs);
        if (key < warmUpKeys) return true;
        (typed ? latencies.typed : latencies.backspace).push_back(micros);
        latencies.all.push_back(micros);
        return true;
    }

    void stop() { process_.reap(SIGTERM); }

    Latencies latencies;

  private:
    std::string program_;
    PtySession process_;
};

void report(const char* name, const Latencies& latencies) {
    using tasvenko::bench::median;
    std::printf("%-28s median %7.1f us  (digit %7.1f us, Backspace %7.1f us, %zu keys)\n", name,
                median(latencies.all), median(latencies.typed), median(latencies.backspace),
                latencies.all.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM ECHO-REFERENCE\n", argv[0]);
        return 2;
    }
    // Enter leaves the title screen; the main menu's entry box then waits.
    EchoTimer program(argv[1], "\r");
    EchoTimer echo(argv[2], "");
    for (int key = 0; key < warmUpKeys + measuredKeys; ++key) {
        if (!program.timeKey(key) || !echo.timeKey(key)) return 1;
    }
    program.stop();
    echo.stop();
    const Latencies& ours = program.latencies;
    const Latencies& reference = echo.latencies;
    report("key to echo, program", ours);
    report("key to echo, raw-mode echo", reference);

    using tasvenko::bench::decimals;
    double oursMedian = tasvenko::bench::median(ours.all);
    double referenceMedian = tasvenko::bench::median(reference.all);
    double ratio = oursMedian / referenceMedian;
    tasvenko::bench::printFigure("6 key-to-echo latency, median / raw-mode echo",
                                 decimals(ratio, 2) + "x (" + decimals(oursMedian, 1) + " / " +
                                     decimals(referenceMedian, 1) + " us)",
                                 "<= 1.5x", ratio <= 1.5);
    return 0;
}
