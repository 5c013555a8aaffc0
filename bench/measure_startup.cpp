// Start-up time and peak memory. Each run starts the program in a fresh
// pseudo-terminal and times from the child's execve (it notes the clock just
// before, in memory shared with this process) to the first byte read back (the
// first output the program writes); the median over many runs is set
// beside a minimal program that opens /dev/tty and writes one byte, measured the
// same way, the runs of the two taken in turn. The time until the first frame
// is complete (the last byte before the line goes quiet) is shown as well, and
// the first byte counted from before the fork.
// Peak resident memory is the program's own high-water mark from its execve on
// (Linux's VmHWM), read after each start-up run's first frame, and before the
// last key of one whole session that ends at the exit entry. Run:
//   ./build-bench/bench/measure_startup build-bench/tasvenko
//       build-bench/bench/measure_startup_reference

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "figure_line.hpp"
#include "support/pty/pty_session.hpp"

namespace {

using tasvenko::bench::median;
using tasvenko::testing::nowNanoseconds;
using tasvenko::testing::PtySession;

constexpr int runs = 100;
constexpr int frameQuietMs = 30;     // the first frame is written in one piece
constexpr int sessionQuietMs = 200;  // a screen answered a key

struct StartUps {
    std::vector<double> firstByte;      // microseconds from execve
    std::vector<double> forkAndExec;    // microseconds from before the fork
    std::vector<double> frameComplete;  // microseconds
    long maxResidentKiB = -1;           // the reference ends at once: its peak cannot be read
    std::vector<double> minorFaults;    // page faults of the whole run
};

void startOnce(const std::string& program, StartUps& startUps) {
    long long start = nowNanoseconds();
    PtySession process(program);
    if (process.readSome(5000) == 0) {
        std::fprintf(stderr, "%s wrote nothing\n", program.c_str());
        std::exit(1);
    }
    long long firstByte = nowNanoseconds();
    long long last = std::max(firstByte, process.readUntilQuiet(frameQuietMs));
    long long exec = process.execTime();
    startUps.firstByte.push_back(static_cast<double>(firstByte - exec) / 1000.0);
    startUps.frameComplete.push_back(static_cast<double>(last - exec) / 1000.0);
    startUps.forkAndExec.push_back(static_cast<double>(firstByte - start) / 1000.0);
    startUps.maxResidentKiB = std::max(startUps.maxResidentKiB, process.peakResidentKiB());
    tasvenko::testing::Reaped reaped = process.reap(SIGTERM);
    startUps.minorFaults.push_back(static_cast<double>(reaped.minorFaults));
}

// The whole reference session: calculation 1 with 2 and 3, then the exit entry.
long sessionResidentKiB(const std::string& program) {
    PtySession process(program);
    process.readUntilQuiet(sessionQuietMs);
    for (const char* keys : {"\r", "1\r", "2\r", "3\r", "\r"}) {
        process.type(keys);
        process.readUntilQuiet(sessionQuietMs);
    }
    const long peakKiB = process.peakResidentKiB();
    process.type("10\r");
    tasvenko::testing::Reaped reaped = process.reap(0);
    if (!WIFEXITED(reaped.status) || WEXITSTATUS(reaped.status) != 0) {
        std::fprintf(stderr, "the session did not end with status 0 (wait status %d)\n",
                     reaped.status);
        std::exit(1);
    }
    return peakKiB;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM START-UP-REFERENCE\n", argv[0]);
        return 2;
    }
    StartUps ours, reference;
    for (int run = 0; run < runs; ++run) {
        startOnce(argv[1], ours);
        startOnce(argv[2], reference);
    }
    long sessionKiB = sessionResidentKiB(argv[1]);
    long peakKiB = std::max(ours.maxResidentKiB, sessionKiB);

    std::printf("start-up, program          first byte %7.1f us, first frame complete %7.1f us\n",
                median(ours.firstByte), median(ours.frameComplete));
    std::printf("start-up, open and write   first byte %7.1f us (%d runs each)\n",
                median(reference.firstByte), runs);
    std::printf("counted from before fork   program %7.1f us, reference %7.1f us\n",
                median(ours.forkAndExec), median(reference.forkAndExec));
    std::printf("page faults (median)       program %.0f, reference %.0f\n",
                median(ours.minorFaults), median(reference.minorFaults));
    std::printf("peak resident memory       program %ld KiB (start-up %ld, whole session %ld)\n",
                peakKiB, ours.maxResidentKiB, sessionKiB);

    using tasvenko::bench::decimals;
    double ratio = median(ours.firstByte) / median(reference.firstByte);
    tasvenko::bench::printFigure("7 start-up, exec to first output / open-and-write",
                                 decimals(ratio, 2) + "x (" + decimals(median(ours.firstByte), 0) +
                                     " / " + decimals(median(reference.firstByte), 0) + " us)",
                                 "<= 1.2x", ratio <= 1.2);
    constexpr long limitKiB = 4 * 1024;
    if (peakKiB <= 0) {
        std::fprintf(stderr, "the program's peak resident memory cannot be read here\n");
        return 1;
    }
    tasvenko::bench::printFigure("7 peak resident memory",
                                 decimals(static_cast<double>(peakKiB) / 1024.0, 2) + " MiB",
                                 "< 4 MiB", peakKiB < limitKiB);
    return 0;
}
