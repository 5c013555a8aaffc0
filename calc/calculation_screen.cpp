#include "calc/calculation_screen.hpp"

#include <string>
#include <string_view>

#include "calc/screen_texts.hpp"
#include "core/editor/read_line.hpp"
#include "core/number/extended.hpp"
#include "core/number/number_format.hpp"
#include "core/number/parse_number.hpp"
#include "core/number/single_precision.hpp"
#include "core/screen/put_line_at.hpp"
#include "core/text/text.hpp"

namespace tasvenko {
namespace {

constexpr int titleRow = 6;
constexpr int resultRow = 13;

// The single-precision values nearest to 0.001 and 0.000001 (bit patterns
// 3A83126F and 358637BD). The kilo and mega bands multiply by these rather than
// divide by 1000 or 1000000, which would give other shown values.
constexpr float k1 = 0x1.0624DEp-10f;
constexpr float k2 = 0x1.0C6F7Ap-20f;
// The casts round the literals to float where the compiler keeps float
// expressions in a wider format (x87).
static_assert(k1 == static_cast<float>(0.001) && k2 == static_cast<float>(0.000001));

// What stands on row 13 behind the label: the value after scaling and its word.
struct ShownResult {
    float value = 0;
    std::string_view unitWord;
};

// A product of two single-precision values (48 bits) is exact in Extended, so
// this rounds once, when the shown value is stored.
float scaled(float result, float factor) {
    return storeSingle(Extended(result) * Extended(factor));
}

ShownResult twoWay(const UnitWords& words, float result) {
    if (result >= 1) return {result, words.baseWord()};
    return {scaled(result, 1000), words.subUnitWord()};
}

// The third band starts at 999, not 1000, and is the only one that includes
// its upper bound.
ShownResult fiveBand(const UnitWords& words, float result) {
    if (result < 1) return {scaled(result, 1000), words.bandWord(1)};
    if (result < 999) return {result, words.bandWord(2)};
    if (result <= 999999) return {scaled(result, k1), words.bandWord(3)};
    if (result < 100000000) return {scaled(result, k2), words.bandWord(4)};
    return {result, words.bandWord(5)};
}

void drawBlankBlockRow(TextScreen& screen, int row, int column) {
    putLineAt(screen, row, column, blankBlockRow);
}

void drawField(TextScreen& screen, int panelColumn, const QuantityField& field) {
    const int row = field.labelRow;
    screen.setColors(0, 7);
    if (field.blankRowAbove) drawBlankBlockRow(screen, row - 1, panelColumn);
    putLineAt(screen, row, panelColumn, field.label);
    drawBlankBlockRow(screen, row + 1, panelColumn);
    screen.setColors(15, 1);
    putRepeatedAt(screen, row, field.boxColumn, field.boxWidth, ' ');
}

// Beep, the message over the label and the try-again prompt below it. What is
// typed at the prompt is neither tested nor converted, so M there does not escape.
void refuse(Console& console, int panelColumn, int row, std::string_view message) {
    TextScreen& screen = console.screen;
    console.beep();
    putLineAt(screen, row, panelColumn, message);
    screen.moveCursor(row + 1, panelColumn);
    readLine(console, tryAgainPrompt);
}

bool isMenuEscape(std::string_view entry) {
    return firstChar(toUpper(entry)) == "M";
}

// The band is chosen by the result itself, never by the shown value.
ShownResult scaleResult(const ResultField& field, float result) {
    return field.scheme == ScaleScheme::TwoWay ? twoWay(field.unitWords, result)
                                               : fiveBand(field.unitWords, result);
}

}  // namespace

std::optional<float> enterQuantity(Console& console, const CalculationSpec& spec,
                                   const QuantityField& field) {
    TextScreen& screen = console.screen;
    for (;;) {
        drawField(screen, spec.panelColumn, field);
        screen.moveCursor(field.labelRow, field.boxColumn + 1);
        const Text entry = readLine(console, "");
        screen.setColors(0, 7);
        if (isMenuEscape(entry)) return std::nullopt;
        // Stored before any test: an entry too large stops here with "Overflow",
        // and -0 and values that round to zero count as zero.
        const float value = storeSingle(Extended(parseNumber(entry)));
        if (value < 0) {
            refuse(console, spec.panelColumn, field.labelRow, field.negativeMessage);
        } else if (value == 0) {
            refuse(console, spec.panelColumn, field.labelRow, field.zeroMessage);
        } else {
            return value;
        }
    }
}

void showResult(Console& console, const CalculationSpec& spec, float result) {
    TextScreen& screen = console.screen;
    drawBlankBlockRow(screen, resultRow - 1, spec.panelColumn);
    putLineAt(screen, resultRow, spec.panelColumn, spec.result.label);
    drawBlankBlockRow(screen, resultRow + 1, spec.panelColumn);
    screen.setColors(15, 1);
    const ShownResult shown = scaleResult(spec.result, result);
    screen.moveCursor(resultRow, spec.result.valueColumn);
    screen.putText(formatSingle(shown.value));
    screen.putLine(shown.unitWord);
}

void CalculationScreen(Console& console, const CalculationSpec& spec) {
    TextScreen& screen = console.screen;
    screen.setColors(0, 3);
    screen.clearScreen();
    screen.setColors(15, 1);
    putLineAt(screen, 2, 1, programHeader);
    // The footer's line break on row 25 scrolls rows 1 to 24: the header ends on row 1.
    putLineAt(screen, 25, 1, calculationFooter);
    putLineAt(screen, titleRow, spec.panelColumn, spec.title);

    const std::optional<float> first = enterQuantity(console, spec, spec.first);
    if (!first) return;
    const std::optional<float> second = enterQuantity(console, spec, spec.second);
    if (!second) return;
    // Stored before anything of the result is drawn, so an overflow draws nothing.
    const float result = storeSingle(spec.formula(*first, *second));
    showResult(console, spec, result);

    screen.setColors(15, 1);
    screen.moveCursor(25, 1);
    readLine(console, finalPrompt);
}

}  // namespace tasvenko
