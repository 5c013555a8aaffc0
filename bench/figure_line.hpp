#pragma once
// The one line a measuring program prints for each figure it measures, which
// tools/run-bench gathers into the table: "=|figure|measured|target|met"; and
// the median the figures are taken as.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace tasvenko::bench {

inline void printFigure(const std::string& figure, const std::string& measured,
                        const std::string& target, bool met) {
    std::printf("=|%s|%s|%s|%s\n", figure.c_str(), measured.c_str(), target.c_str(),
                met ? "yes" : "NO");
}

// A number with a fixed count of decimals, for the measured column.
inline std::string decimals(double value, int count) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", count, value);
    return text;
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace tasvenko::bench
