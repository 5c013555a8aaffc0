// A paste arriving as key bytes: how fast the key sources hand out keys from a
// large block of typed-ahead input, read in chunks and decoded one key at a
// time. The input is a pipe filled before each round, so the figure is the
// sources' own cost (read calls, decoding) and not a terminal's speed.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "platform/posix/signal_response.hpp"
#include "platform/posix/stream_keys.hpp"
#include "platform/posix/terminal_keys.hpp"

namespace {

using namespace tasvenko;

constexpr int pasteBytes = 60000;  // below the pipe's capacity, so one write fills it

std::string pasteText() {
    std::string text;
    for (int i = 0; i < pasteBytes; ++i)
        text += i % 61 == 60 ? '\r' : static_cast<char>('0' + i % 10);
    return text;
}

struct Input {
    Input() {
        if (::pipe(ends) != 0) throw std::runtime_error("pipe");
        ::fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
    }
    ~Input() {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    void fill(const std::string& text) const {
        if (::write(ends[1], text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            throw std::runtime_error("short write");
    }
    int ends[2];
};

template <typename Keys>
void readPaste(benchmark::State& state, Input& input, Keys& keys) {
    const std::string paste = pasteText();
    for (auto _ : state) {
        state.PauseTiming();
        input.fill(paste);
        state.ResumeTiming();
        for (int i = 0; i < pasteBytes; ++i) benchmark::DoNotOptimize(keys.nextEvent());
    }
    state.SetItemsProcessed(state.iterations() * pasteBytes);
    state.SetBytesProcessed(state.iterations() * pasteBytes);
}

void BM_TerminalKeysPaste(benchmark::State& state) {
    Input input;
    Terminal terminal(input.ends[0], false);  // read only: no settings to change
    SignalPipe pipe;
    SignalResponse signals(pipe, nullptr);
    TerminalKeys keys(terminal, signals, true);
    readPaste(state, input, keys);
}
BENCHMARK(BM_TerminalKeysPaste);

void BM_StreamKeysPaste(benchmark::State& state) {
    Input input;
    SignalPipe pipe;
    SignalResponse signals(pipe, nullptr);
    StreamKeys keys(input.ends[0], signals);
    readPaste(state, input, keys);
}
BENCHMARK(BM_StreamKeysPaste);

}  // namespace

BENCHMARK_MAIN();
