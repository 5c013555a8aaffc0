// The Windows program's whole start, run and end on simulated consoles: a
// Windows 10 console in virtual-terminal mode, read back through libvterm, and
// legacy consoles drawn through their cells (one refusing the mode, one taking
// it without acting on it, as Wine's). Every case ends with the console's
// modes and cursor as the user had them.

#include "platform/windows/windows_program.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "core/io/end_sequence.hpp"
#include "core/io/size_notice.hpp"
#include "platform/windows/console_keys.hpp"
#include "simulated_console.hpp"
#include "support/expected_screens.hpp"

namespace tasvenko::testing {
namespace {

enum class Kind { virtualTerminal, legacy, wine };

std::string nameOf(const ::testing::TestParamInfo<Kind>& info) {
    switch (info.param) {
        case Kind::virtualTerminal: return "VirtualTerminal";
        case Kind::legacy: return "Legacy";
        case Kind::wine: return "Wine";
    }
    return "";
}

std::unique_ptr<SimulatedConsole> consoleOf(Kind kind) {
    switch (kind) {
        case Kind::virtualTerminal: return std::make_unique<VirtualTerminalConsole>();
        case Kind::legacy: return std::make_unique<LegacyConsole>();
        case Kind::wine:
            return std::make_unique<LegacyConsole>(LegacyConsole::VirtualTerminalMode::ignored);
    }
    return nullptr;
}

constexpr std::uint32_t runInputMode = console_mode::windowInput | console_mode::extendedFlags;

struct OnEachConsole : ::testing::TestWithParam<Kind> {
    OnEachConsole() {
        // The user's own cursor, which the end gives back.
        console.cursor = ConsoleCursor{15, true};
    }
    ~OnEachConsole() override { EXPECT_EQ("", console.leftChanged()); }

    bool drawsWithSequences() const { return GetParam() == Kind::virtualTerminal; }
    // The output mode for the run: virtual-terminal processing only where it acts.
    std::uint32_t runOutputMode() const {
        return console_mode::processedOutput |
               (drawsWithSequences() ? console_mode::virtualTerminalProcessing : 0);
    }
    void expectShows(const ExpectedScreen& expected) const {
        EXPECT_EQ("", console.differences(expected));
    }
    int run() { return runWindowsProgram(console); }

    std::unique_ptr<SimulatedConsole> owned = consoleOf(GetParam());
    SimulatedConsole& console = *owned;
};

INSTANTIATE_TEST_SUITE_P(Consoles, OnEachConsole,
                         ::testing::Values(Kind::virtualTerminal, Kind::legacy, Kind::wine),
                         nameOf);

TEST_P(OnEachConsole, RunsTheScreensAndGivesEverythingBack) {
    console.type("\r");
    console.whenIdle([&] {
        expectShows(finishedMainMenu);
        EXPECT_EQ(console.inputMode, runInputMode) << "quick edit and insert off";
        EXPECT_EQ(console.outputMode, runOutputMode()) << "the probe's decision";
        console.type("1\r2\r3\r");
    });
    console.whenIdle([&] {
        expectShows(powerFromTwoAmpsAndThreeVolts);
        console.type("\r10\r");
    });
    EXPECT_EQ(0, run());
    EXPECT_EQ(0, console.bells);
}

// A paste of some six hundred keys, typed and rubbed out, goes through the
// screens as typed keys do, in a few reads of the console instead of calls
// for every key.
TEST_P(OnEachConsole, APasteGoesThroughTheScreensInAFewCalls) {
    console.type("\r");
    console.whenIdle([&] {
        std::string paste = "1";
        for (int i = 0; i < 300; ++i) paste += "7\b";
        console.type(paste + "\r2\r3\r");
        console.inputCalls = 0;
    });
    console.whenIdle([&] {
        expectShows(powerFromTwoAmpsAndThreeVolts);
        EXPECT_LE(console.inputCalls, 20) << "1214 events in batches of " << eventBatch;
        console.type("\r10\r");
    });
    EXPECT_EQ(0, run());
    EXPECT_EQ(0, console.bells);
}

TEST_P(OnEachConsole, CursorShapesFollowTheEntryMode) {
    console.type("\r");
    auto expectCursor = [&](std::uint32_t size, VtermCursorShape shape) {
        ASSERT_TRUE(console.cursorShown());
        if (drawsWithSequences()) {
            EXPECT_EQ(static_cast<VirtualTerminalConsole&>(console).screen().cursorShape(), shape);
        } else {
            EXPECT_EQ(console.cursor.size, size);
        }
    };
    console.whenIdle([&] {
        expectCursor(25, VtermCursorShape::underline);
        ConsoleKeyEvent insert;
        insert.virtualKey = virtual_key::insert;
        insert.controlKeyState = control_key::enhancedKey;
        console.press(insert);
    });
    console.whenIdle([&] {
        expectCursor(50, VtermCursorShape::block);
        console.type("10\r");
    });
    EXPECT_EQ(0, run());
}

// Consoles send no event when only the window changes inside its buffer: the
// wait for a key looks at the window itself, and often enough.
TEST_P(OnEachConsole, AHeightOnlyChangeWithoutAnEventIsSeenAndRedrawnWhole) {
    std::chrono::milliseconds changedAt{0};
    int looksBefore = 0;
    console.type("\r");
    // While nothing happens, each wait looks at the window once.
    console.whenIdle([&] { looksBefore = console.windowLooks; });
    for (int i = 0; i < 3; ++i) console.whenIdle([] {});
    console.whenIdle([&] {
        EXPECT_EQ(console.windowLooks - looksBefore, 4);
        console.resizeWindow(20, 80, false);
        changedAt = console.elapsed;
    });
    console.whenIdle([&] {
        EXPECT_LE((console.elapsed - changedAt).count(), 300);
        EXPECT_EQ(console.rowText(1).substr(0, sizeNoticeLines(20, 80)[0].size()),
                  sizeNoticeLines(20, 80)[0]);
        console.resizeWindow(25, 80, false);
        changedAt = console.elapsed;
    });
    console.whenIdle([&] {
        EXPECT_LE((console.elapsed - changedAt).count(), 300);
        expectShows(finishedMainMenu);
        console.type("10\r");
    });
    EXPECT_EQ(0, run());
    EXPECT_LE(console.longestWait, windowCheckInterval);
}

TEST_P(OnEachConsole, ASizeEventRedrawsWholeEvenAtTheSameSize) {
    console.type("\r");
    console.whenIdle([&] {
        // Something else wrote over the window; the event asks for all of it again.
        for (int row = 0; row < 25; ++row) {
            const std::vector<ConsoleCell> junk(80, ConsoleCell{u'#', 0x4E});
            console.writeCells(console.openConsoleOutput(), junk.data(), 80, {0, row});
        }
        console.resizeWindow(25, 80, true);
    });
    console.whenIdle([&] {
        expectShows(finishedMainMenu);
        console.type("10\r");
    });
    EXPECT_EQ(0, run());
}

// Ctrl-Break always comes as the console's signal, Ctrl-C under Wine.
TEST_P(OnEachConsole, CtrlCAndCtrlBreakAsTheConsolesSignalAreTheBreakKey) {
    for (const std::uint32_t event : {control_event::ctrlC, control_event::ctrlBreak}) {
        SCOPED_TRACE(event);
        std::unique_ptr<SimulatedConsole> fresh = consoleOf(GetParam());
        fresh->type("\r");
        fresh->whenIdle([&] { EXPECT_TRUE(fresh->sendControlEvent(event)); });
        fresh->whenIdle([&] {
            EXPECT_NE(fresh->textPicture().find(keyPrompt), std::string::npos)
                << fresh->textPicture();
            fresh->type("x");
        });
        EXPECT_EQ(0, runWindowsProgram(*fresh));
        EXPECT_EQ("", fresh->leftChanged());
    }
}

TEST_P(OnEachConsole, ClosingTheWindowRestoresBeforeTheSystemEndsTheProgram) {
    console.type("\r");
    console.whenIdle([&] {
        EXPECT_FALSE(console.sendControlEvent(control_event::close));
        EXPECT_EQ("", console.leftChanged());
    });
    EXPECT_EQ(hangUpStatus, run());
}

TEST_P(OnEachConsole, ACrashRestoresAndGoesOnToTheSystem) {
    console.type("\r");
    console.whenIdle([&] {
        EXPECT_EQ(crashContinueSearch, console.crash());
        EXPECT_EQ("", console.leftChanged());
        console.closeInput();  // the system ends the process
    });
    EXPECT_EQ(hangUpStatus, run());
    EXPECT_EQ(-1, console.crash()) << "the filter is taken away at the end";
}

TEST_P(OnEachConsole, AConsoleThatGoesAwayEndsTheRunWithStatus1) {
    console.type("\r1\r");
    EXPECT_EQ(hangUpStatus, run());
}

TEST_P(OnEachConsole, ADeadKeyIsNoKeyAndNoBeep) {
    constexpr std::uint16_t circumflexKey = 0xDC;  // German layout
    console.deadKeys = {circumflexKey};
    console.type("\r");
    console.whenIdle([&] {
        ConsoleKeyEvent dead;
        dead.virtualKey = circumflexKey;
        console.press(dead);
        console.type("1\r2\r3\r");
    });
    console.whenIdle([&] {
        expectShows(powerFromTwoAmpsAndThreeVolts);
        console.type("\r10\r");
    });
    EXPECT_EQ(0, run());
    EXPECT_EQ(0, console.bells);
}

// A Cygwin or MSYS2 terminal's pipe has no console for the program: it says
// how to start it and touches nothing. Files and plain pipes run as before.
TEST(WindowsProgram, ATerminalEmulatorsPipeIsRefusedWithOneLine) {
    struct Case {
        const char* what;
        FileKind input;
        std::u16string inputName;
        FileKind output;
        std::u16string outputName;
        bool refused;
    };
    const Case cases[] = {
        {"mintty's input", FileKind::pipe, u"\\msys-1888ae32e00d56aa-pty0-from-master",
         FileKind::character, u"", true},
        {"mintty's output", FileKind::character, u"", FileKind::pipe,
         u"\\cygwin-e022582115c10879-pty3-to-master", true},
        {"a plain pipe in", FileKind::pipe, u"\\Win32Pipes.00001a2c.00000002", FileKind::character,
         u"", false},
        {"a file in, a file out", FileKind::disk, u"", FileKind::disk, u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualTerminalConsole console;
        console.standardInput.kind = c.input;
        console.standardInput.pipeName = c.inputName;
        console.standardInput.bytes = "\r10\r";
        console.standardOutput.kind = c.output;
        console.standardOutput.pipeName = c.outputName;
        console.standardError.kind = FileKind::pipe;
        console.type("\r10\r");
        const int status = runWindowsProgram(console);
        EXPECT_EQ(status, c.refused ? 1 : 0);
        EXPECT_EQ(console.standardError.written, c.refused ? std::string(noConsoleLine) : "");
        EXPECT_EQ(console.modesSet.empty(), c.refused);
        EXPECT_EQ("", console.leftChanged());
    }
}

}  // namespace
}  // namespace tasvenko::testing
