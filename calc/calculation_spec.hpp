#pragma once
// The fixed record behind one calculation screen: its texts, where they stand,
// the formula and how the result is scaled and named. The nine records are
// constant data; CalculationScreen is the one procedure that runs them.

#include <array>
#include <string_view>

#include "core/number/extended.hpp"

namespace tasvenko {

// Title, field blocks, messages' room and the result block are all this wide.
inline constexpr int blockWidth = 45;

enum class ScaleScheme {
    TwoWay,    // result >= 1 as it is with the base word, else times 1000 with the sub-unit word
    FiveBand,  // milli-, plain, kilo-, mega- and plain again from 100000000 up
};

// How many unit words a scheme names its results with.
constexpr int unitWordCount(ScaleScheme scheme) {
    return scheme == ScaleScheme::TwoWay ? 2 : 5;
}

// The words written right after the shown value. TwoWay holds two: the sub-unit
// word, then the base word. FiveBand holds five, one per band in band order.
struct UnitWords {
    std::array<std::string_view, 5> words{};

    constexpr std::string_view subUnitWord() const { return words[0]; }
    constexpr std::string_view baseWord() const { return words[1]; }
    constexpr std::string_view bandWord(int band) const { return words[band - 1]; }
};

// One known quantity: its block of rows, its entry box and its two refusals.
struct QuantityField {
    std::string_view label;      // 45 characters from panelColumn on labelRow
    int labelRow = 0;            // row of the label, the box, the entry and the messages
    bool blankRowAbove = false;  // a row of 45 blanks on labelRow - 1 before the label
    int boxColumn = 0;           // the entry itself begins one column further in
    int boxWidth = 0;
    std::string_view negativeMessage;  // written over the label for a value below zero
    std::string_view zeroMessage;      // written over the label for a value of zero
};

struct ResultField {
    std::string_view label;  // 45 characters from panelColumn on row 13
    int valueColumn = 0;     // where the shown value begins on row 13
    ScaleScheme scheme = ScaleScheme::FiveBand;
    UnitWords unitWords;
};

// The result from the two stored single-precision values, in 64-bit precision;
// it is rounded to single precision once, when it is stored.
using Formula = Extended (*)(float first, float second);

struct CalculationSpec {
    std::string_view title;  // 45 characters on row 6 from panelColumn
    int panelColumn = 0;     // left column of the title, both field blocks and the result block
    QuantityField first;
    QuantityField second;
    Formula formula = nullptr;
    ResultField result;
};

constexpr ResultField twoWayResult(std::string_view label, int valueColumn,
                                   std::string_view subUnitWord, std::string_view baseWord) {
    return {label, valueColumn, ScaleScheme::TwoWay, {{subUnitWord, baseWord}}};
}

constexpr ResultField fiveBandResult(std::string_view label, int valueColumn,
                                     std::array<std::string_view, 5> bandWords) {
    return {label, valueColumn, ScaleScheme::FiveBand, {bandWords}};
}

}  // namespace tasvenko
