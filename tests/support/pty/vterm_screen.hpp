#pragma once
// A real terminal emulator (libvterm) to feed the bytes the program writes and
// read back what a person would see: each cell's character and colours, and
// the cursor. Colours are given as PC palette numbers (1 blue, 4 red), whether
// the terminal was sent 16-colour codes or 24-bit VGA values, so a screen reads
// the same either way and compares directly with a TextScreen.
//
// The palette tables here are kept apart from the renderer's on purpose: they
// are the test's own reading of what a terminal shows, an independent oracle.

#include <memory>
#include <string>
#include <string_view>

#include "core/screen/text_screen.hpp"
#include "core/text/character_set.hpp"

namespace tasvenko::testing {

inline constexpr int unknownColor = -1;  // the terminal's default, or no PC colour

struct VtermCell {
    char32_t character = U' ';      // an erased cell reads as a blank
    int foreground = unknownColor;  // PC 0 to 15
    int background = unknownColor;  // PC 0 to 7 (8 to 15 would be a bright background)
    bool blink = false;
};

// The cursor shapes libvterm reports.
enum class VtermCursorShape { block, underline, barLeft, other };

class VtermScreen {
  public:
    explicit VtermScreen(int rows = screenRows, int columns = screenColumns);
    ~VtermScreen();
    VtermScreen(const VtermScreen&) = delete;
    VtermScreen& operator=(const VtermScreen&) = delete;

    // The terminal's character set, as its locale sets it: what the bytes fed
    // mean (UTF-8, or Latin-1 where each byte is one character; ASCII is read
    // as UTF-8) and which glyph `differences` expects for each code.
    void setCharacterSet(CharacterSet set) { characterSet_ = set; }
    void feed(std::string_view bytes);
    // The window changes size, as after SIGWINCH; the contents stay.
    void resize(int rows, int columns);
    int rows() const { return rows_; }
    int columns() const { return columns_; }

    // Row and column from 1.
    VtermCell cell(int row, int column) const;
    // The characters of a row as UTF-8.
    std::string rowText(int row) const;

    int cursorRow() const;
    int cursorColumn() const;
    bool cursorVisible() const { return cursorVisible_; }
    VtermCursorShape cursorShape() const { return cursorShape_; }
    bool cursorBlinks() const { return cursorBlink_; }

    // Empty when the terminal shows the screen at its top left: every cell's
    // glyph (itself or its stand-in in the terminal's character set), colours
    // and blink, and the cursor,
    // hidden or visible at the logical cursor in the cursor's shape. Otherwise a
    // readable list of the first differences. Without `checkCursorShape` the
    // cursor's place and visibility still count, its shape not.
    std::string differences(const TextScreen& screen, bool checkCursorShape = true) const;

    static std::string utf8(char32_t c);

  private:
    struct Terminal;
    std::string cursorDifference(const TextScreen& screen, bool checkShape) const;

    std::unique_ptr<Terminal> terminal_;
    int rows_;
    int columns_;
    CharacterSet characterSet_ = CharacterSet::utf8;
    bool cursorVisible_ = true;
    VtermCursorShape cursorShape_ = VtermCursorShape::block;
    bool cursorBlink_ = false;
};

}  // namespace tasvenko::testing
