#include <gtest/gtest.h>

#include <string>

#include "support/calculation_run.hpp"
#include "support/expected_screens.hpp"

namespace tasvenko::testing {
namespace {

// Current from power and voltage, P = 1 and V = 4, while the final prompt
// waits: the header scrolled to row 1 by the footer's line break, the title,
// both fields with what was typed in their boxes, the result block with 250 ma,
// a blue row 24 and the final prompt over the footer (column 80 keeps the
// footer's last blank).
TEST(CalculationScreen, WholeScreenAtTheFinalPrompt) {
    const CalculationRun run = runCalculation(4, "1\r4\r");
    ASSERT_TRUE(run.waitsForInput()) << run.stop;

    const ExpectedScreen currentFromPowerAndVoltage = {
        {
            "                            VURN - MERIDANTHOSCOPIX                             |",
            blankRow,
            blankRow,
            blankRow,
            blankRow,
            "                                 FIND CURRENT                                   |",
            blankRow,
            "                  Power (in watts)=  1                                          |",
            blankRow,
            blankRow,
            "                  Voltage (in volts RMS)=  4                                    |",
            blankRow,
            "                          Current=  250 ma                                      |",
            blankRow,
            blankRow,
            blankRow,
            blankRow,
            blankRow,
            blankRow,
            blankRow,
            blankRow,
            blankRow,
            blankRow,
            blankRow,
            "                     Press <ENTER> to return to the MAIN MENU.                  |",
        },
        {
            "1F*80",                          // 1 header
            "30*80",                          // 2
            "30*80",                          // 3
            "30*80",                          // 4
            "30*80",                          // 5
            "30*17 1F*45 30*18",              // 6 title
            "30*17 70*45 30*18",              // 7
            "30*17 70*19 1F*10 70*16 30*18",  // 8 power, box 37 to 46
            "30*17 70*45 30*18",              // 9
            "30*17 70*45 30*18",              // 10
            "30*17 70*25 1F*11 70*9 30*18",   // 11 voltage, box 43 to 53
            "30*17 70*45 30*18",              // 12
            "30*17 70*18 1F*8 70*19 30*18",   // 13 result, 36 to 43
            "30*17 70*45 30*18",              // 14
            "30*80",
            "30*80",
            "30*80",
            "30*80",
            "30*80",
            "30*80",
            "30*80",
            "30*80",
            "30*80",
            "1F*80",  // 24
            "1F*80",  // 25 final prompt
        },
        25,
        80,
    };
    expectShows(run.screen, currentFromPowerAndVoltage);
    EXPECT_EQ(run.bells, 0);
}

// Whatever is typed at the final prompt, M included, is ignored and the screen
// returns. The prompt ends in column 79, so the first character typed fills
// column 80 and moves the entry on to row 24 with a scroll; Enter's line break
// scrolls rows 1 to 24 once more.
TEST(CalculationScreen, FinalPromptIgnoresItsEntryAndReturns) {
    struct FinalCase {
        const char* entry;
        int resultRow;  // where the result row has been scrolled to
    };
    for (const FinalCase& c : {FinalCase{"", 12}, FinalCase{"M", 11}, FinalCase{"5", 11}}) {
        SCOPED_TRACE(::testing::Message() << "'" << c.entry << "'");
        const CalculationRun run = runCalculation(4, std::string("1\r4\r") + c.entry + "\r");
        ASSERT_TRUE(run.returned) << run.stop;
        EXPECT_EQ(run.text(c.resultRow, 27, 16), "Current=  250 ma");
        EXPECT_EQ(colourRuns(run.screen, 1), "30*80");
        EXPECT_EQ(colourRuns(run.screen, 23), "1F*80");
        const std::string column80 = *c.entry ? c.entry : " ";
        EXPECT_EQ(run.screen.rowText(25), std::string(21, ' ') +
                                              "Press <ENTER> to return to the MAIN MENU." +
                                              std::string(17, ' ') + column80);
    }
}

}  // namespace
}  // namespace tasvenko::testing
