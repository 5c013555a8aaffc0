#include "shell/run_program.hpp"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "support/scripted_console.hpp"

namespace tasvenko {
namespace {

// Keys from a script, until the script runs out: then memory does, as it
// would in an allocation anywhere in the program.
class KeysThatRunOutOfMemory : public testing::ScriptedKeys {
  public:
    using ScriptedKeys::ScriptedKeys;
    InputEvent nextEvent() override {
        if (remaining() == 0 && !exhausted_) {
            exhausted_ = true;
            throw std::bad_alloc();
        }
        return ScriptedKeys::nextEvent();
    }

  private:
    bool exhausted_ = false;
};

TEST(RunProgram, RunningOutOfMemoryIsTheOutOfMemoryStop) {
    for (bool outputIsConsole : {true, false}) {
        SCOPED_TRACE(outputIsConsole ? "on the screen" : "standard output redirected");
        // Memory runs out in the main menu's entry.
        KeysThatRunOutOfMemory keys("\r");
        testing::RecordingDisplay display;
        std::string out;
        Console console(
            keys, display,
            ConsoleStreams{true, outputIsConsole, [&out](std::string_view text) { out += text; }});
        EXPECT_EQ(runProgram(console), 255);

        const std::string line = "Out of memory in module TASVENKO at address 1A2C:004A";
        if (outputIsConsole) {
            // The stop finds the cursor in the menu's entry box on row 20.
            EXPECT_EQ(console.screen.rowText(21).substr(0, line.size()), line);
            EXPECT_EQ(console.screen.rowText(23).substr(0, 31), "Hit any key to return to system");
            EXPECT_TRUE(out.empty());
        } else {
            EXPECT_EQ(out, "\r\n" + line + "\r\n");
        }
        EXPECT_EQ(display.last.cursorShape(), CursorShape::terminalOwn);
    }
}

}  // namespace
}  // namespace tasvenko
