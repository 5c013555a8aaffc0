/*
 * Checks the result line of the calculation screens from typed entries to the finished row 13. The
 * tables give two entries and the expected number, unit and full block, and expectResultRow runs
 * each one and compares text and colours. The cases cover the formulas, the choice of unit by the
 * size of the result, and the edges where that choice changes. A last test makes the result itself
 * overflow and checks that no part of the result block appears.
 */
#include <gtest/gtest.h>

#include <string>

#include "calc/calculations.hpp"
#include "support/calculation_run.hpp"

namespace tasvenko::testing {
namespace {

// The number and unit are kept apart from the block, so that the white cells can be worked out
// from their lengths.
struct ResultCase {
    int screen;
    const char* first;
    const char* second;
    const char* number;    // the text of the shown value
    const char* unitWord;  // written right behind it
    const char* block;     // row 13 over the 45 columns of the result block
};

// Each row is a whole calculation: both entries typed, the result on row 13
// while the final prompt waits.
void expectResultRow(const ResultCase& c) {
    SCOPED_TRACE(::testing::Message()
                 << "screen " << c.screen << ": " << c.first << " and " << c.second);
    const CalculationSpec& spec = calculationSpec(c.screen);
    const CalculationRun run =
        runCalculation(c.screen, std::string(c.first) + "\r" + c.second + "\r");
    ASSERT_TRUE(run.waitsForInput()) << run.stop;

    // The number brings its own blank on each side. " 6 " and "Watts " make 9 cells, which on
    // screen 1 are columns 34 to 42.
    const std::string shown = std::string(c.number) + c.unitWord;
    const int valueColumn = spec.result.valueColumn;
    EXPECT_EQ(run.text(13, valueColumn, static_cast<int>(shown.size())), shown);
    EXPECT_EQ(run.text(13, spec.panelColumn, blockWidth), c.block);
    // White must cover exactly the shown value and unit, including their outer blanks, with grey
    // on the rest of the block. A longer value thus widens the white part.
    for (int column = spec.panelColumn; column < spec.panelColumn + blockWidth; ++column) {
        const bool inShown =
            column >= valueColumn && column < valueColumn + static_cast<int>(shown.size());
        EXPECT_EQ(run.attr(13, column), inShown ? white : grey) << "column " << column;
    }
}

TEST(CalculationResult, WorkedCasesOfTheNineScreens) {
    // Results below 1 appear in thousandths: 1 / 4 = 0.25 amps becomes 250 ma. From the kilo band
    // on the number shrinks instead, so 20 * 60 = 1200 shows as 1.2 Kilowatts. Volts keep their
    // unit even at 1E+10. On screen 9 the plain unit word starts with a blank of its own, which
    // gives two blanks after the 6.
    const ResultCase cases[] = {
        {1, "2", "3", " 6 ", "Watts ", "         Power=  6 Watts                     "},
        {1, "0.5", "1.5", " 750 ", "Miliwatts ", "         Power=  750 Miliwatts               "},
        {1, "20", "60", " 1.2 ", "Kilowatts ", "         Power=  1.2 Kilowatts               "},
        {2, "3", "4", " 36 ", "Watts ", "         Power=  36 Watts                    "},
        {2, "0.5", "2", " 500 ", "Miliwatts ", "         Power=  500 Miliwatts               "},
        {3, "230", "52.9", " 1 ", "Kilowatts ", "         Power=  1 Kilowatts                 "},
        {4, "1", "4", " 250 ", "ma ", "         Current=  250 ma                    "},
        {4, "120", "60", " 2 ", "amps ", "         Current=  2 amps                    "},
        {4, "1", "1", " 1 ", "amps ", "         Current=  1 amps                    "},
        {5, "100", "4", " 5 ", "amps ", "         Current=  5 amps                    "},
        {5, "1", "4", " 500 ", "ma ", "         Current=  500 ma                    "},
        {6, "1500", "3", " 500 ", "volts ", "         Voltage=  500 volts                 "},
        {7, "2", "8", " 4 ", "volts ", "         Voltage=  4 volts                   "},
        {7, "10000000000", "10000000000", " 1E+10 ", "volts ",
         "         Voltage=  1E+10 volts               "},
        {8, "100", "0.5", " 50 ", "Watthours ", "         Watthours=  50 Watthours            "},
        {8, "250", "4", " 1 ", "Kilowatthours ", "         Watthours=  1 Kilowatthours         "},
        {9, "12", "2", " 6 ", " Watts ", "         Power=  6  Watts                    "},
        {9, "1", "4", " 250 ", "Miliwatts ", "         Power=  250 Miliwatts               "},
        {9, "5000000000", "2", " 2.5E+09 ", "Watts ",
         "         Power=  2.5E+09 Watts               "},
    };
    // An ASSERT that fails inside expectResultRow leaves that function alone, so the remaining
    // cases still run.
    for (const ResultCase& c : cases) expectResultRow(c);
}

// The band is chosen by the result itself; the kilo and mega bands multiply by
// the single-precision values nearest to 0.001 and 0.000001 and round once.
TEST(CalculationResult, FiveBandBoundaries) {
    // The entries sit on both sides of the edges. 0.99999994 is the largest single-precision value
    // below 1. 999999 is still in kilowatts, while 999999.0625, the next value up, is in
    // megawatts. 99999992 is the last value before 100000000, where plain watts return with an
    // exponent. The last case, 1e-60, is too small for single precision and shows as 0 in the
    // lowest band.
    const ResultCase cases[] = {
        {1, "1", "1", " 1 ", "Watts ", "         Power=  1 Watts                     "},
        {1, "0.99999994", "1", " 999.9999 ", "Miliwatts ",
         "         Power=  999.9999 Miliwatts          "},
        {1, "999", "1", " .9990001 ", "Kilowatts ",
         "         Power=  .9990001 Kilowatts          "},
        {1, "999999", "1", " 999.999 ", "Kilowatts ",
         "         Power=  999.999 Kilowatts           "},
        {1, "999999.0625", "1", " .999999 ", "Megwatts ",
         "         Power=  .999999 Megwatts            "},
        {1, "99999992", "1", " 99.99999 ", "Megwatts ",
         "         Power=  99.99999 Megwatts           "},
        {1, "100000000", "1", " 1E+08 ", "Watts ", "         Power=  1E+08 Watts                 "},
        {9, "1e-30", "1e30", " 0 ", "Miliwatts ", "         Power=  0 Miliwatts                 "},
    };
    for (const ResultCase& c : cases) expectResultRow(c);
}

// Screen 8 leaves rows 12 to 14 to the result block alone.
TEST(CalculationResult, OverflowingResultStopsBeforeTheResultBlock) {
    // Both entries fit single precision, but their product 1e40 does not, so the stop comes from
    // the result and not from reading a field.
    const CalculationRun run = runCalculation(8, "1e20\r1e20\r");
    EXPECT_EQ(run.stop, failure::overflow);
    for (int row = 12; row <= 14; ++row) {
        SCOPED_TRACE(::testing::Message() << "row " << row);
        EXPECT_EQ(run.screen.rowText(row), std::string(80, ' '));
        // Text alone would not be enough here: a grey block without writing also reads as blanks,
        // and the colours tell the two apart.
        EXPECT_EQ(colourRuns(run.screen, row), "30*80");
    }
}

}  // namespace
}  // namespace tasvenko::testing
