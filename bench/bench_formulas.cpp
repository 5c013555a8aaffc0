// Each of the nine formulas with its storing in single precision, the way a
// calculation screen computes a result once, beside the same steps in the
// compiler's long double on the same operands.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "calc/calculations.hpp"
#include "core/number/single_precision.hpp"
#include "support/long_double_oracle.hpp"

namespace {

// Quantities as they are typed: 0.001 to 1000000, spread over the decades.
const std::vector<std::pair<float, float>>& operands() {
    static const std::vector<std::pair<float, float>> pairs = [] {
        std::vector<std::pair<float, float>> made;
        std::mt19937 random(11);
        std::uniform_real_distribution<float> decades(-3, 6);
        for (int i = 0; i < 1024; ++i) {
            made.emplace_back(std::pow(10.0f, decades(random)), std::pow(10.0f, decades(random)));
        }
        return made;
    }();
    return pairs;
}

template <typename Compute>
void runOverOperands(benchmark::State& state, Compute compute) {
    const std::vector<std::pair<float, float>>& pairs = operands();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(compute(pairs[i].first, pairs[i].second));
        if (++i == pairs.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void formula(benchmark::State& state) {
    const tasvenko::Formula compute =
        tasvenko::calculationSpec(static_cast<int>(state.range(0))).formula;
    runOverOperands(state, [&](float first, float second) {
        return tasvenko::storeSingle(compute(first, second));
    });
}

using tasvenko::testing::LongDoubleFormula;
using tasvenko::testing::longDoubleFormulas;

void longDoubleFormula(benchmark::State& state) {
    const LongDoubleFormula compute = longDoubleFormulas[state.range(0) - 1];
    runOverOperands(state, [&](float first, float second) {
        return static_cast<float>(compute(first, second));
    });
}

BENCHMARK(formula)->ArgName("screen")->DenseRange(1, tasvenko::calculationCount);
BENCHMARK(longDoubleFormula)->ArgName("screen")->DenseRange(1, tasvenko::calculationCount);

}  // namespace

BENCHMARK_MAIN();
