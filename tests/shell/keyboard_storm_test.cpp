// A million random keys through the whole program on a headless console: every
// key of the line editor, random text and pastes, across all screens. Runs that
// stop (overflow, break, type mismatch) or exit start again. After every key the
// screen must be sound, and the memory in use must not grow from run to run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <sstream>

#include "core/io/console.hpp"
#include "core/io/null_display.hpp"
#include "core/text/program_stop.hpp"
#include "shell/main_loop.hpp"
#include "shell/run_program.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TASVENKO_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TASVENKO_ASAN 1
#endif
#ifdef TASVENKO_ASAN
// The address sanitizer's count of the bytes the program holds right now.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace tasvenko {
namespace {

constexpr KeyCode extendedKeys[] = {
    KeyCode::up,       KeyCode::down,     KeyCode::left,         KeyCode::right,
    KeyCode::home,     KeyCode::end,      KeyCode::insert,       KeyCode::del,
    KeyCode::pageUp,   KeyCode::pageDown, KeyCode::ctrlLeft,     KeyCode::ctrlRight,
    KeyCode::ctrlHome, KeyCode::ctrlEnd,  KeyCode::ctrlPageDown, KeyCode::shiftTab,
    KeyCode::f1,       KeyCode::f5,       KeyCode::f12,          KeyCode::noCharacter,
};

// Keys as a person (or a paste) would give them, checking the screen each time
// the program waits for one.
class StormKeys : public KeySource {
  public:
    StormKeys(std::uint32_t seed, const TextScreen& screen) : random_(seed), screen_(screen) {}

    InputEvent nextEvent() override {
        checkScreenWhileWaiting();
        if (::testing::Test::HasFailure()) return Key::of(KeyCode::endOfInput);
        ++keys;
        if (pasteLeft_ > 0) {
            --pasteLeft_;
            return typedCharacter();
        }
        const int pick = static_cast<int>(random_() % 1000);
        if (pick < 2) pasteLeft_ = 1 + static_cast<int>(random_() % 400);
        if (pick < 450) return typedCharacter();
        if (pick < 650) return Key::character(13);
        if (pick < 700) return Key::character(',');
        if (pick < 701) return Key::character(3);  // Ctrl-C: a break
        if (pick < 780) return Key::character(static_cast<std::uint8_t>(1 + random_() % 31));
        if (pick < 800) return Key::character(static_cast<std::uint8_t>(128 + random_() % 128));
        return Key::of(extendedKeys[random_() % std::size(extendedKeys)]);
    }
    bool keyWaiting() override { return pasteLeft_ > 0; }
    void discardTypeAhead() override { pasteLeft_ = 0; }

    long keys = 0;

  private:
    Key typedCharacter() {
        static constexpr char alphabet[] = "0123456789012345678.-+eEdD mMx%&@!#\"HhO ";
        return Key::character(
            static_cast<std::uint8_t>(alphabet[random_() % (sizeof alphabet - 1)]));
    }

    void checkScreenWhileWaiting() const {
        ASSERT_GE(screen_.cursorRow(), 1);
        ASSERT_LE(screen_.cursorRow(), 25);
        ASSERT_GE(screen_.cursorColumn(), 1);
        ASSERT_LE(screen_.cursorColumn(), 80);
        ASSERT_NE(screen_.cursorShape(), CursorShape::hidden);
        // Every cell carries one of the colour pairs the screens use.
        static const auto used = [] {
            std::array<bool, 256> pairs{};
            for (int attr : {0x07, 0x31, 0x30, 0x1F, 0x1E, 0x70, 0x00, 0x7F}) pairs[attr] = true;
            return pairs;
        }();
        // The cells lie row after row in one array; a plain walk keeps a million
        // checks cheap in a debug build.
        const Cell* cell = &screen_.cell(1, 1);
        const bool* isUsed = used.data();
        for (int i = 0; i < 25 * 80; ++i) {
            if (!isUsed[cell[i].attr]) {
                FAIL() << "attribute " << int(cell[i].attr) << " at row " << i / 80 + 1;
            }
        }
    }

    std::mt19937 random_;
    const TextScreen& screen_;
    int pasteLeft_ = 0;
};

std::size_t bytesInUse() {
#ifdef TASVENKO_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return 0;
#endif
}

// The million keys in slices that run side by side: slice k takes the runs
// whose number is k modulo the slices, so the slices together type the runs
// of one long storm.
constexpr int stormSlices = 8;
class KeyboardStorm : public ::testing::TestWithParam<int> {};

TEST_P(KeyboardStorm, AMillionKeysKeepTheScreenSoundAndTheMemoryFlat) {
    constexpr long sliceKeys = 1'000'000 / stormSlices;
    long typed = 0;
    int runs = 0;
    std::size_t baseline = 0;
    std::size_t worst = 0;
    while (typed < sliceKeys && !HasFailure()) {
        NullDisplay display;
        std::ostringstream out;
        // The keys look at the console's screen; both live exactly as long as the run.
        struct Run {
            Run(std::uint32_t seed, Display& display, std::ostream& out)
                : keys(seed, console.screen),
                  console(keys, display, ConsoleStreams{false, true, [&out](std::string_view text) {
                                                            out << text;
                                                        }}) {}
            StormKeys keys;
            Console console;
        };
        const auto runNumber = static_cast<std::uint32_t>(runs * stormSlices + GetParam());
        // Standard input redirected: a stop never waits for a key.
        auto run = std::make_unique<Run>(runNumber * 2654435761u + 1, display, out);
        const int status = runProgram(run->console);
        EXPECT_TRUE(status == 0 || status == 255) << status;
        typed += run->keys.keys;
        run.reset();
        ++runs;
        const std::size_t inUse = bytesInUse();
        if (runs == 3) baseline = inUse;
        if (runs > 3) worst = std::max(worst, inUse);
    }
    RecordProperty("runs", runs);
    RecordProperty("bytesInUseAfterThirdRun", static_cast<int>(baseline));
    RecordProperty("mostBytesInUseAfterALaterRun", static_cast<int>(worst));
    EXPECT_GT(runs, 10);
    // Nothing a run allocates outlives it: the memory in use after a run stays
    // at the level of the first runs (a little slack for the test's own stream).
    if (baseline != 0) {
        EXPECT_LE(worst, baseline + 64 * 1024) << "baseline " << baseline;
    }
}

INSTANTIATE_TEST_SUITE_P(Slices, KeyboardStorm, ::testing::Range(0, stormSlices));

}  // namespace
}  // namespace tasvenko
