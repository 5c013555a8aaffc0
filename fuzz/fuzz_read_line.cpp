// Feeds readLine arbitrary key streams on a fresh console and checks what can
// be seen from outside: while a key is awaited the cursor shows inside the
// screen (never at the pending wrap), the entry texts hold at most 255
// characters, and every cell carries one of the attributes in use.
//
// Input layout: byte 0 the row, byte 1 the column, byte 2 the colours, the key
// labels and the prompt length; then the keys. Byte 0 is an escape: the byte
// after it selects code 0 (0), a key without a character (1 to 31, in the
// order of KeyCode) or a pause in which no key is waiting (32).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/editor/read_line.hpp"
#include "core/io/console.hpp"
#include "core/io/null_display.hpp"
#include "support/scripted_console.hpp"

namespace {

using namespace tasvenko;

constexpr int keyCodeCount = static_cast<int>(KeyCode::endOfInput) + 1;
constexpr int pauseSelector = keyCodeCount;
constexpr std::string_view prompts = "Value: ";

void check(bool condition) {
    if (!condition) std::abort();
}

class CheckingKeys : public KeySource {
  public:
    explicit CheckingKeys(testing::ScriptedKeys& keys) : keys_(keys) {}
    void watch(const TextScreen& screen) { screen_ = &screen; }

    InputEvent nextEvent() override {
        check(screen_->cursorRow() >= 1 && screen_->cursorRow() <= screenRows);
        check(screen_->cursorColumn() >= 1 && screen_->cursorColumn() <= screenColumns);
        check(screen_->cursorShape() == CursorShape::underline ||
              screen_->cursorShape() == CursorShape::halfBlock);
        return keys_.nextEvent();
    }
    bool keyWaiting() override { return keys_.keyWaiting(); }
    void discardTypeAhead() override { keys_.discardTypeAhead(); }

  private:
    testing::ScriptedKeys& keys_;
    const TextScreen* screen_ = nullptr;
};

void scriptKeys(testing::ScriptedKeys& keys, const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != 0) {
            keys.press(Key::character(data[i]));
            continue;
        }
        if (++i == size) break;
        const int selector = data[i] % (keyCodeCount + 1);
        if (selector == pauseSelector) {
            keys.stopTyping();
        } else if (selector == 0) {
            keys.press(Key::character(0));
        } else {
            keys.press(Key::of(static_cast<KeyCode>(selector)));
        }
    }
}

void checkCells(const TextScreen& screen, std::uint8_t first, std::uint8_t typing) {
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            const std::uint8_t attr = screen.cell(row, column).attr;
            check(attr == first || attr == typing);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const int row = 1 + data[0] % screenRows;
    const int column = 1 + data[1] % screenColumns;
    const std::uint8_t flags = data[2];

    testing::ScriptedKeys keys;
    scriptKeys(keys, data + 3, size - 3);
    CheckingKeys checking(keys);
    NullDisplay display;
    Console console(checking, display);
    checking.watch(console.screen);

    TextScreen& screen = console.screen;
    screen.setColors(1, 3);
    screen.clearScreen();
    if (flags & 0x80) screen.toggleKeyLabels();
    screen.setColors(flags & 0x40 ? 15 : 0, flags & 0x20 ? 1 : 7);
    screen.moveCursor(row, column);
    const std::string_view prompt = prompts.substr(0, (flags & 0x07) % (prompts.size() + 1));

    // A stop ends one entry; the rest of the keys go to the next on the same
    // screen, so that one early Ctrl-C does not end the whole run.
    while (keys.remaining() > 0) {
        try {
            check(readLine(console, prompt).size() <= 255);
            check(screen.cursorShape() == CursorShape::hidden);
        } catch (const ProgramStop&) {
        }
    }
    checkCells(screen, 0x31, screen.attribute());
    return 0;
}
