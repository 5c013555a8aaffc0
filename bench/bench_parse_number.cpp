// parseNumber against the C library's strtod and std::from_chars on the same
// typical entries. Radix numbers only parseNumber reads; they are timed apart.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/number/parse_number.hpp"

namespace {

const std::vector<std::string>& decimalEntries() {
    // Some entries need careful rounding: 9007199254740993 is 2^53 + 1, which a double cannot hold
    // exactly, and 1.7976931348623157e308 is the largest finite double.
    static const std::vector<std::string> entries = {
        "12.5",
        "230",
        "0.001",
        "1.5e3",
        "1e-5",
        "4",
        "10",
        "0.25",
        "3.3",
        "47000",
        "9.81",
        "120.75",
        "2.2e-3",
        "6.02e23",
        "1234567890123456789",
        "0.1234567890123456789",
        "3.141592653589793238",
        "2.718281828459045235e10",
        "9007199254740993",
        "1.7976931348623157e308",
    };
    return entries;
}

const std::vector<std::string>& radixEntries() {
    static const std::vector<std::string> entries = {"&H1F", "&HFFFF", "&O777", "&H7FFFFFFF&",
                                                     "&777"};
    return entries;
}

// Each iteration converts the whole list, so its time covers 20 decimal or 5 radix entries, and
// the two are comparable only through items per second. 1000 iterations over the decimal entries
// count as 20000 items.
template <typename Convert>
void runOver(benchmark::State& state, const std::vector<std::string>& entries, Convert convert) {
    for (auto _ : state) {
        for (const std::string& entry : entries) benchmark::DoNotOptimize(convert(entry));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(entries.size()));
}

void BM_parseNumber(benchmark::State& state) {
    runOver(state, decimalEntries(), [](const std::string& s) { return tasvenko::parseNumber(s); });
}

void BM_strtod(benchmark::State& state) {
    // strtod stops at the terminator that c_str provides; the null second argument means that the
    // end of the number is not asked for.
    runOver(state, decimalEntries(),
            [](const std::string& s) { return std::strtod(s.c_str(), nullptr); });
}

void BM_fromChars(benchmark::State& state) {
    runOver(state, decimalEntries(), [](const std::string& s) {
        // Starts at 0 because from_chars leaves the value untouched when it cannot read the text.
        double value = 0;
        std::from_chars(s.data(), s.data() + s.size(), value);
        return value;
    });
}

void BM_parseNumberRadix(benchmark::State& state) {
    runOver(state, radixEntries(), [](const std::string& s) { return tasvenko::parseNumber(s); });
}

BENCHMARK(BM_parseNumber);
BENCHMARK(BM_strtod);
BENCHMARK(BM_fromChars);
BENCHMARK(BM_parseNumberRadix);

}  // namespace

BENCHMARK_MAIN();
