/*
 * Checks how a console reacts when its key source reports a new window size in the middle of a
 * wait: the frames it sends, the size the display is given, and what is redrawn before the key is
 * returned. It also checks that the report goes nowhere once the console is destroyed.
 */
#include "console/io/console.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "support/scripted_console.hpp"

namespace tasvenko {
namespace {

using testing::RecordingDisplay;

// A key source whose wait sees the window change before the key comes.
class ResizedWhileWaiting : public KeySource {
  public:
    Key readKey() override {
        reportWindowChange(WindowSize{30, 100});
        return Key::character('x');
    }
    bool keyWaiting() override { return false; }
    void discardTypeAhead() override {}
};

TEST(ConsoleWindowChange, TheDisplayForgetsWhatItShowedAndGetsTheScreenAsItIsNow) {
    ResizedWhileWaiting keys;
    RecordingDisplay display;
    Console console(keys, display);
    console.screen.putText("before the wait");
    EXPECT_EQ(Key::character('x'), console.readKey());
    EXPECT_EQ("FWF", display.events);  // the frame before the wait, then the redraw
    EXPECT_EQ(30, display.window.rows);
    EXPECT_EQ(100, display.window.columns);
    EXPECT_EQ(console.screen.rowText(1), display.last.rowText(1));
}

TEST(ConsoleWindowChange, AKeySourceOutlivingItsConsoleReportsToNoOne) {
    ResizedWhileWaiting keys;
    RecordingDisplay display;
    auto console = std::make_unique<Console>(keys, display);
    // The console goes first while keys and display live on, so the report inside the next readKey
    // must find no receiver.
    console.reset();
    EXPECT_EQ(Key::character('x'), keys.readKey());
    EXPECT_EQ("", display.events);
}

}  // namespace
}  // namespace tasvenko
