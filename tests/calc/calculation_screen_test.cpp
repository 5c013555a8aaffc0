#include <gtest/gtest.h>

#include <string>

#include "support/calculation_run.hpp"
#include "support/expected_screens.hpp"

namespace tasvenko::testing {
namespace {

// Whole screens while the final prompt waits, against the pictures of
// support/expected_screens.hpp: current from power and voltage (the TwoWay
// scheme, 250 ma) and watthours (a panel one column further right, 1
// Kilowatthours).
TEST(CalculationScreen, WholeScreenAtTheFinalPrompt) {
    struct WholeCase {
        int number;
        const char* typed;
        const ExpectedScreen& expected;
    };
    for (const WholeCase& c : {WholeCase{4, "1\r4\r", currentFromOneWattAndFourVolts},
                               WholeCase{8, "250\r4\r", watthoursFrom250WattsFor4Hours}}) {
        SCOPED_TRACE("screen " + std::to_string(c.number));
        const CalculationRun run = runCalculation(c.number, c.typed);
        ASSERT_TRUE(run.waitsForInput()) << run.stop;
        expectShows(run.screen, c.expected);
        EXPECT_EQ(run.bells, 0);
    }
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
