#pragma once
// One cell of the text screen and its attribute byte: bits 0 to 3 the
// foreground (PC colours 0 to 15), bits 4 to 6 the background (0 to 7), bit 7
// blink. Everything that shows a screen needs only this.

#include <cstdint>

namespace tasvenko {

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 80;
inline constexpr int scrollRows = 24;  // rows 1 to 24 scroll
inline constexpr int pendingWrapColumn = 81;

// A colour of the PC text palette, in that palette's order (1 blue, 4 red).
using ScreenColor = int;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    friend bool operator==(Cell a, Cell b) { return a.ch == b.ch && a.attr == b.attr; }
    friend bool operator!=(Cell a, Cell b) { return !(a == b); }
};

// attribute = 16 * (background mod 8) + (foreground mod 16), plus 128 (blink)
// when the foreground is 16 or more.
constexpr std::uint8_t attributeOf(int foreground, int background) {
    return static_cast<std::uint8_t>(16 * (background % 8) + foreground % 16 +
                                     (foreground >= 16 ? 128 : 0));
}
constexpr ScreenColor foregroundOf(std::uint8_t attr) {
    return attr & 0x0F;
}
constexpr ScreenColor backgroundOf(std::uint8_t attr) {
    return (attr >> 4) & 0x07;
}
constexpr bool blinks(std::uint8_t attr) {
    return (attr & 0x80) != 0;
}

enum class CursorShape : std::uint8_t {
    hidden,
    underline,    // overwrite mode
    halfBlock,    // insert mode
    terminalOwn,  // visible, in the shape the terminal had before the program
};

}  // namespace tasvenko
