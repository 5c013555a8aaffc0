#include "shell/title_screen.hpp"

#include <gtest/gtest.h>

#include "support/expected_screens.hpp"
#include "support/program_run.hpp"

namespace tasvenko {
namespace {

using testing::expectShows;
using testing::finishedTitleScreen;
using testing::ProgramRun;
using testing::textPicture;

TEST(TitleScreen, FinishedScreenWaitsAfterContinue) {
    ProgramRun run("");  // the keys end at the title's entry
    run.runUntilStop();

    ASSERT_NE(run.stop, "");
    expectShows(run.screen(), finishedTitleScreen);
    EXPECT_EQ(run.screen().foreground(), 15);
    EXPECT_EQ(run.screen().background(), 1);
    // The screen the user was shown while the entry waited.
    EXPECT_EQ(textPicture(run.scripted.display.last), finishedTitleScreen.picture());
}

TEST(TitleScreen, AnyEntryLeadsToTheMainMenu) {
    for (const char* typed : {"\r", "M\r", "10\r", "hello there\r", "1,2\r\r"}) {
        SCOPED_TRACE(::testing::PrintToString(typed));
        ProgramRun run(typed);  // the keys end at the menu's entry
        run.runUntilStop();
        EXPECT_EQ(run.screen().rowText(6).substr(35, 9), "MAIN MENU");
        EXPECT_EQ(run.screen().cursorRow(), 20);
        EXPECT_EQ(run.screen().cursorColumn(), 44);
    }
}

}  // namespace
}  // namespace tasvenko
