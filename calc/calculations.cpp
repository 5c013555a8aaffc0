/*
 * Holds the nine calculations as constant data and hands them out by menu number. A record joins
 * the texts and screen positions of two input fields, a formula taking the two values as floats,
 * and a description of how the result is labelled and given its unit. The formulas take their
 * arguments in the order of the record's first and second field; both are floats, so the compiler
 * cannot notice a swap. The layout rules and text lengths are checked by constexpr functions under
 * static_assert, so a record that breaks one stops the build and nothing is checked at run time.
 */
#include "calc/calculations.hpp"

#include <array>
#include <cstddef>

namespace tasvenko {
namespace {

// Each formula runs in Extended on the two stored values; nothing in between is
// rounded to single precision. The power 2 is a multiplication and the power 0.5
// a square root, each rounded to 64 bits like every other step.
Extended currentTimesVoltage(float i, float v) {
    // Both operands are converted before the multiplication; Extended(i * v) would multiply as
    // floats first and lose digits or overflow.
    return Extended(i) * Extended(v);
}
Extended currentSquaredTimesResistance(float i, float r) {
    const Extended current(i);
    // Evaluated left to right, so the square is formed and rounded before the resistance comes in:
    // 2 amps and 3 ohms give 4, then 12. Regrouping could change the last bit.
    return current * current * Extended(r);
}
Extended voltageSquaredOverResistance(float v, float r) {
    const Extended voltage(v);
    // The square comes first, then the division: 12 volts over 6 ohms is 144 / 6 = 24.
    return voltage * voltage / Extended(r);
}
Extended powerOverVoltage(float p, float v) {
    // The divisor is not tested here. The zero messages belong to the input fields of the record,
    // not to the formula.
    return Extended(p) / Extended(v);
}
Extended rootOfPowerOverResistance(float p, float r) {
    // The quotient is rounded once and its root once more: 100 watts and 4 ohms give 25, then 5
    // amps.
    return squareRoot(Extended(p) / Extended(r));
}
Extended powerOverCurrent(float p, float i) {
    return Extended(p) / Extended(i);
}
Extended rootOfPowerTimesResistance(float p, float r) {
    // Here the resistance multiplies: 100 watts and 4 ohms give 400, then 20 volts.
    return squareRoot(Extended(p) * Extended(r));
}
Extended powerTimesTime(float p, float t) {
    return Extended(p) * Extended(t);
}
Extended watthoursOverTime(float wh, float t) {
    return Extended(wh) / Extended(t);
}

// title, panelColumn,
//   first:  label, labelRow, blankRowAbove, boxColumn, boxWidth, negativeMessage, zeroMessage
//   second: the same
//   formula,
//   result: label, valueColumn, unit words
constexpr std::array<CalculationSpec, calculationCount> calculations = {{
    // 1
    {"                 FIND POWER                  ",
     18,
     {" Current (in amps)=                          ", 8, true, 38, 10,
      " Current must be a positive value.     ", " Current can't be 0.               "},
     {" Voltage (in volts )=                        ", 11, true, 40, 11,
      " Voltage must be a positive value.       ", " Voltage can't be 0.                    "},
     currentTimesVoltage,
     fiveBandResult("         Power=                              ", 34,
                    {"Miliwatts ", "Watts ", "Kilowatts ", "Megwatts ", "Watts "})},
    // 2
    {"                 FIND POWER                  ",
     18,
     {" Current (in amps)=                          ", 8, true, 39, 10,
      " Current must be a positive value.     ", " Current can't be 0.               "},
     {" Resistance (in ohms)=                       ", 11, true, 41, 11,
      " Resistance must be a positive value.       ",
      " Resistance can't be 0.                    "},
     currentSquaredTimesResistance,
     fiveBandResult("         Power=                              ", 34,
                    {"Miliwatts ", "Watts ", "Kilowatts ", "Megwatts ", "Watts "})},
    // 3
    {"                 FIND POWER                  ",
     18,
     {" Voltage (in volts RMS)=                     ", 8, true, 43, 10,
      " Voltage must be a positive value.     ", " Voltage can't be 0.               "},
     {" Resistance (in ohms RMS)=                   ", 11, true, 45, 11,
      " Resistance must be a positive value.       ",
      " Resistance can't be 0.                    "},
     voltageSquaredOverResistance,
     fiveBandResult("         Power=                              ", 34,
                    {"Miliwatts ", "Watts ", "Kilowatts ", "Megwatts ", "Watts "})},
    // 4
    {"                FIND CURRENT                 ",
     18,
     {" Power (in watts)=                           ", 8, true, 37, 10,
      " Power must be a positive value.     ", " Power can't be 0.               "},
     {" Voltage (in volts RMS)=                     ", 11, true, 43, 11,
      " Voltage must be a positive value.         ", " Voltage can't be 0.                    "},
     powerOverVoltage,
     twoWayResult("         Current=                            ", 36, "ma ", "amps ")},
    // 5
    {"                FIND CURRENT                 ",
     18,
     {" Power (in watts)=                           ", 8, true, 37, 10,
      " Power must be a positive value.     ", " Power can't be 0.               "},
     {" Resistance (in ohms)=                       ", 11, true, 41, 11,
      " Resistance must be a positive value.        ",
      " Resistance can't be 0.                    "},
     rootOfPowerOverResistance,
     twoWayResult("         Current=                            ", 36, "ma ", "amps ")},
    // 6
    {"                FIND VOLTAGE                 ",
     19,
     {" Power (in watts)=                           ", 8, true, 38, 10,
      " Power must be a positive value.     ", " Power can't be 0.               "},
     {" Current (in amps)=                          ", 10, false, 39, 11,
      " Current must be a positive value.         ", " Current can't be 0.                    "},
     powerOverCurrent,
     fiveBandResult("         Voltage=                            ", 37,
                    {"Millivolts ", "volts ", "Kilovolts ", "Megavolts ", "volts "})},
    // 7
    {"                FIND VOLTAGE                 ",
     19,
     {" Power (in watts)=                           ", 8, true, 38, 10,
      " Power must be a positive value.     ", " Power can't be 0.               "},
     {" Resistance (in ohms)=                       ", 10, false, 42, 11,
      " Resistance must be a positive value.       ",
      " Resistance can't be 0.                    "},
     rootOfPowerTimesResistance,
     fiveBandResult("         Voltage=                            ", 37,
                    {"Millivolts ", "volts ", "Kilovolts ", "Megavolts ", "volts "})},
    // 8
    {"              FIND WATTHOURS                 ",
     19,
     {" Power (in watts)=                           ", 8, true, 38, 10,
      " Power must be a positive value.     ", " Power can't be 0.               "},
     {" Time (in hours)=                            ", 10, false, 37, 11,
      " Time must be a positive value.       ", " Time can't be 0.                    "},
     powerTimesTime,
     fiveBandResult(
         "         Watthours=                          ", 39,
         {"Milliwatthours ", "Watthours ", "Kilowatthours ", "Megawatthours ", "Watthours "})},
    // 9
    {"                FIND POWER                   ",
     19,
     {" Watthours=                                  ", 8, true, 31, 10,
      " Watthours must be a positive value.     ", " Watthours can't be 0.               "},
     {" Time (in hours)=                            ", 10, false, 37, 11,
      " Time must be a positive value.        ", " Time can't be 0.                    "},
     watthoursOverTime,
     fiveBandResult("         Power=                              ", 35,
                    {"Miliwatts ", " Watts ", "Kilowatts ", "Megwatts ", "Watts "})},
}};

// Layout that every record keeps: the blocks fit on the screen, the box lies
// inside its label row behind the "=", every message covers the whole box, and
// one grey column parts the result's "=" from the value.
constexpr bool blankPaddedAfterEquals(std::string_view text) {
    // The first "=" counts, so a second one further on would be a non-blank and fail the test
    // below.
    std::size_t equals = text.find('=');
    // The npos test must come first, because npos + 1 wraps to 0 and the search would start at the
    // front of the text. A text ending in "=" passes, as nothing follows it.
    return equals != std::string_view::npos &&
           text.find_first_not_of(' ', equals + 1) == std::string_view::npos;
}

// Works in screen columns counted inclusively, hence the - 1 in each last column: a 45-wide block
// at column 18 ends at 62.
constexpr bool fieldFits(int panelColumn, const QuantityField& field) {
    int lastBlockColumn = panelColumn + blockWidth - 1;
    // Without an "=" this column is meaningless, but blankPaddedAfterEquals rejects such a label
    // in the same return expression.
    int equalsColumn = panelColumn + static_cast<int>(field.label.find('='));
    int lastBoxColumn = field.boxColumn + field.boxWidth - 1;
    // A message starts at the panel's left edge and must reach the box's last column. The tightest
    // case is the first zero message of calculation 3: 35 characters from column 18 end at 52,
    // just where the box from 43, 10 wide, ends.
    auto covers = [&](std::string_view message) {
        return message.size() >= 33 && message.size() <= 45 && message[0] == ' ' &&
               panelColumn + static_cast<int>(message.size()) - 1 >= lastBoxColumn;
    };
    // The box starts at least two columns after the "=", which leaves a blank between them: in
    // calculation 1 the "=" is in column 36 and the box starts at 38.
    return field.label.size() == blockWidth && field.label[0] == ' ' &&
           blankPaddedAfterEquals(field.label) && field.boxColumn > equalsColumn + 1 &&
           lastBoxColumn <= lastBlockColumn && covers(field.negativeMessage) &&
           covers(field.zeroMessage);
}

constexpr bool unitWordsFit(const ResultField& result) {
    // Only the words that the scheme uses are examined; the rest of the array may stay empty.
    const int wanted = unitWordCount(result.scheme);
    for (int i = 0; i < wanted; ++i) {
        std::string_view word = result.unitWords.words[i];
        // The empty test guards back(), which is undefined on an empty view. Each word brings its
        // own trailing blank.
        if (word.empty() || word.back() != ' ') return false;
    }
    return true;
}

constexpr bool wellFormed(const CalculationSpec& spec) {
    const ResultField& result = spec.result;
    // The order matters: the label's size is checked before its tenth character is read. The
    // second field is on row 11 with a blank row above or on row 10 without one; comparing the two
    // bools rejects the mixed forms. The value column is derived from the "=": in calculation 1 it
    // is at index 14, so 18 + 14 + 2 = 34.
    return spec.title.size() == blockWidth && spec.panelColumn + blockWidth - 1 <= 80 &&
           spec.first.labelRow == 8 && spec.first.blankRowAbove && spec.first.boxWidth == 10 &&
           spec.second.boxWidth == 11 &&
           (spec.second.labelRow == 11) == spec.second.blankRowAbove &&
           (spec.second.labelRow == 10 || spec.second.labelRow == 11) &&
           fieldFits(spec.panelColumn, spec.first) && fieldFits(spec.panelColumn, spec.second) &&
           spec.formula != nullptr && result.label.size() == blockWidth &&
           result.label.substr(0, 9) == "         " && result.label[9] != ' ' &&
           blankPaddedAfterEquals(result.label) &&
           result.valueColumn == spec.panelColumn + static_cast<int>(result.label.find('=')) + 2 &&
           unitWordsFit(result);
}

constexpr bool allWellFormed() {
    for (const CalculationSpec& spec : calculations) {
        if (!wellFormed(spec)) return false;
    }
    return true;
}
// A failure here does not say which record is wrong; the rules in wellFormed have to be checked
// against the record last changed.
static_assert(allWellFormed());

// The lengths the texts are known to have, trailing blanks included.
struct StatedLengths {
    std::size_t firstNegative, firstZero, secondNegative, secondZero;
    // A shorter list leaves the remaining lengths at 0, and hasLengths does not look at them.
    std::array<std::size_t, 5> unitWords;
};

// Pins what wellFormed leaves open. The first negative message of calculation 1 could lose a
// blank, 39 to 38, and still cover its box, but it would fail here. Only lengths are compared, so
// a letter replaced by another goes unnoticed.
constexpr bool hasLengths(int number, StatedLengths lengths) {
    // The number counts from 1 as in the menu. In a static_assert an index outside the array is a
    // compile error, not a stray read.
    const CalculationSpec& spec = calculations[number - 1];
    for (int i = 0; i < unitWordCount(spec.result.scheme); ++i) {
        if (spec.result.unitWords.words[i].size() != lengths.unitWords[i]) return false;
    }
    return spec.first.negativeMessage.size() == lengths.firstNegative &&
           spec.first.zeroMessage.size() == lengths.firstZero &&
           spec.second.negativeMessage.size() == lengths.secondNegative &&
           spec.second.zeroMessage.size() == lengths.secondZero;
}
// Edit these numbers together with the texts. The words count as spelled, blank included:
// "Miliwatts " is 10 and "Megwatts " is 9.
static_assert(hasLengths(1, {39, 35, 41, 40, {10, 6, 10, 9, 6}}));
static_assert(hasLengths(2, {39, 35, 44, 43, {10, 6, 10, 9, 6}}));
static_assert(hasLengths(3, {39, 35, 44, 43, {10, 6, 10, 9, 6}}));
// The two-way results have two words, "ma " and "amps ".
static_assert(hasLengths(4, {37, 33, 43, 40, {3, 5}}));
static_assert(hasLengths(5, {37, 33, 45, 43, {3, 5}}));
static_assert(hasLengths(6, {37, 33, 43, 40, {11, 6, 10, 10, 6}}));
static_assert(hasLengths(7, {37, 33, 44, 43, {11, 6, 10, 10, 6}}));
static_assert(hasLengths(8, {37, 33, 38, 37, {15, 10, 14, 14, 10}}));
// The second word is 7 long here, not 6, because " Watts " also starts with a blank.
static_assert(hasLengths(9, {41, 37, 39, 37, {10, 7, 10, 9, 6}}));

}  // namespace

const CalculationSpec& calculationSpec(int number) {
    // at() checks the range: 0 becomes a huge index after the subtraction and 10 becomes index 9,
    // and both throw std::out_of_range. The reference stays valid for the whole run, since the
    // array is static.
    return calculations.at(number - 1);
}

}  // namespace tasvenko
