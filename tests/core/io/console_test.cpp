#include "core/io/console.hpp"

#include <gtest/gtest.h>

#include "support/scripted_console.hpp"

namespace tasvenko {
namespace {

using testing::RecordingDisplay;

TEST(ConsoleWindowChange, TheDisplayForgetsWhatItShowedAndGetsTheScreenAsItIsNow) {
    testing::ScriptedKeys keys;
    keys.stopTyping();  // nothing waiting: the frame is sent before the wait
    keys.resize(WindowSize{30, 100});
    keys.type("x");
    RecordingDisplay display;
    Console console(keys, display);
    console.screen.putText("before the wait");
    EXPECT_EQ(Key::character('x'), console.readKey());
    // The frame before the wait, then the redraw at once, keys waiting or not.
    EXPECT_EQ("FWF", display.events);
    EXPECT_EQ(30, display.window.rows);
    EXPECT_EQ(100, display.window.columns);
    EXPECT_EQ(console.screen.rowText(1), display.last.rowText(1));
}

TEST(ConsoleBeep, ShowsTheFrameSoFarThenSoundsTheBellAndChangesNothing) {
    testing::ScriptedConsole scripted;
    TextScreen& screen = scripted.console.screen;
    screen.clearScreen();
    screen.putText("ab");
    scripted.console.beep();
    EXPECT_EQ("FB", scripted.display.events);
    EXPECT_EQ("ab ", scripted.display.last.rowText(1).substr(0, 3));
    screen.putText("c");
    EXPECT_EQ("abc ", screen.rowText(1).substr(0, 4));
    EXPECT_EQ(4, screen.cursorColumn());
    EXPECT_EQ(1, scripted.console.beepCount());
}

}  // namespace
}  // namespace tasvenko
