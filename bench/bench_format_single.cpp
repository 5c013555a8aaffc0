// formatSingle against the library conversions on the same values: the result
// texts the calculation screens typically show, then random finite floats.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "core/number/number_format.hpp"
#include "core/number/single_precision.hpp"

namespace {

// Set 0: results as the screens show them. Set 1: random finite bit patterns, which
// spread evenly over every exponent and so mostly need exponent notation.
std::vector<float> benchValues(int set) {
    if (set == 0) return {6.0f, 1.2f, 750.0f, 0.25f, 999.999f, 1E+08f, 0.0123f, 12.5f};
    std::vector<float> values;
    // The fixed seed gives the same 1024 values on every run.
    std::mt19937 random(7);
    while (values.size() < 1024) {
        const float value = tasvenko::floatFromBits(static_cast<std::uint32_t>(random()));
        // Infinities and NaNs, about one bit pattern in 256, are dropped and drawn again.
        if (std::isfinite(value)) values.push_back(value);
    }
    return values;
}

// Builds both sets on the first call and hands out references that stay valid from then on. The
// index is not checked: set must be 0 or 1.
const std::vector<float>& values(int set) {
    static const std::vector<float> sets[] = {benchValues(0), benchValues(1)};
    return sets[set];
}

// Times one conversion per iteration, cycling through the set: with the eight values of set 0,
// index 7 is followed by 0. The callable must return a value, since DoNotOptimize takes its
// result.
template <typename Convert>
void runOverValues(benchmark::State& state, Convert convert) {
    // Fetched before the timed loop, so building the sets is not timed.
    const std::vector<float>& v = values(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(convert(v[i]));
        if (++i == v.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void formatSingleToBuffer(benchmark::State& state) {
    char text[tasvenko::formatSingleMaxLength];
    runOverValues(state, [&](float value) {
        const std::size_t length = tasvenko::formatSingleTo(value, text);
        // The length alone does not depend on the stored characters, so this keeps the writes to
        // text from being dropped as unused.
        benchmark::ClobberMemory();
        return length;
    });
}

void formatSingleString(benchmark::State& state) {
    runOverValues(state, [](float value) { return tasvenko::formatSingle(value); });
}

void snprintfG7(benchmark::State& state) {
    char text[32];
    runOverValues(state, [&](float value) {
        // Seven significant digits: the longest texts, such as -1.234567E-38, have 13 characters
        // and fit with their terminator.
        const int length = std::snprintf(text, sizeof text, "%.7G", static_cast<double>(value));
        benchmark::ClobberMemory();
        return length;
    });
}

void toCharsGeneral7(benchmark::State& state) {
    char text[32];
    runOverValues(state, [&](float value) {
        // to_chars writes no terminator, so the returned pointer marks the end of the text.
        const auto result =
            std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
        benchmark::ClobberMemory();
        return result.ptr;
    });
}

BENCHMARK(formatSingleToBuffer)->ArgName("set")->Arg(0)->Arg(1);
BENCHMARK(formatSingleString)->ArgName("set")->Arg(0)->Arg(1);
BENCHMARK(snprintfG7)->ArgName("set")->Arg(0)->Arg(1);
BENCHMARK(toCharsGeneral7)->ArgName("set")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
