// The console's key events read in batches: keys come out whole and in order
// across the edges of the batches, "a key is waiting" is answered from the
// keys read before without asking the console, and a paste costs a few calls
// per batch, never a call per key.

#include "platform/windows/console_keys.hpp"

#include <gtest/gtest.h>

#include "simulated_console.hpp"

namespace tasvenko::testing {
namespace {

struct Keys {
    Keys() { console.type("\r"); }  // something to take the first window from
    LegacyConsole console;
    WindowsConsole windows{console, console.openConsoleInput(), console.openConsoleOutput()};
    ConsoleKeys keys{windows};
};

std::string digits(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + i % 10);
    return text;
}

TEST(ConsoleKeys, APasteIsReadInBatchesAndKeyWaitingAsksOnlyOnceTheyAreUsedUp) {
    Keys k;
    ASSERT_EQ(k.keys.readKey(), Key::character('\r'));
    // A lone release first: every later press and its release are one event
    // apart, so the edges of the batches fall between them.
    ConsoleKeyEvent release;
    release.keyDown = false;
    release.virtualKey = 'A';
    k.console.writeInput(k.console.openConsoleInput(), release);
    const std::string paste = digits(700);  // 1401 events
    k.console.type(paste);
    ConsoleKeyEvent repeated;  // one event, three presses, at the very end
    repeated.character = u'x';
    repeated.virtualKey = 'X';
    repeated.repeatCount = 3;
    k.console.writeInput(k.console.openConsoleInput(), repeated);

    k.console.inputCalls = 0;
    std::string read;
    while (k.keys.keyWaiting()) read += static_cast<char>(k.keys.readKey().ch);
    EXPECT_EQ(read, paste + "xxx");
    const int events = 1 + 2 * 700 + 1;
    const int batches = (events + static_cast<int>(eventBatch) - 1) / static_cast<int>(eventBatch);
    // Per batch a count and a read; one more count finds the console empty.
    EXPECT_EQ(k.console.inputCalls, 2 * batches + 1);
}

TEST(ConsoleKeys, DiscardingTypeAheadTakesEveryWaitingEventAway) {
    Keys k;
    k.console.type(digits(1000));
    ASSERT_EQ(k.keys.readKey(), Key::character('\r'));
    ASSERT_TRUE(k.keys.keyWaiting());
    k.keys.discardTypeAhead();
    EXPECT_FALSE(k.keys.keyWaiting());
    std::uint32_t left = 1;
    ASSERT_TRUE(k.console.inputCount(k.console.openConsoleInput(), left));
    EXPECT_EQ(left, 0u);
    k.console.type("7");
    EXPECT_EQ(k.keys.readKey(), Key::character('7'));
}

}  // namespace
}  // namespace tasvenko::testing
