#pragma once
// Renderer: turns the TextScreen into the bytes that make a terminal show it,
// sending only what changed since the last frame. Pure: it writes into a string
// and never touches a file descriptor.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/cursor_motion.hpp"
#include "console/sgr.hpp"
#include "console/text_screen.hpp"

namespace tasvenko {

struct TerminalCapabilities {
    bool utf8 = true;        // glyphs as UTF-8; otherwise plain ASCII stand-ins
    bool truecolor = false;  // the PC palette as 24-bit colours instead of 16-colour SGR
};

// Decided once from the environment: TERM, COLORTERM and whether the locale's
// character set is UTF-8.
TerminalCapabilities detectCapabilities(std::string_view term, std::string_view colorterm,
                                        bool utf8Charset);

class Renderer {
  public:
    explicit Renderer(TerminalCapabilities capabilities);

    // The terminal's size; the next frame redraws everything.
    void resize(int rows, int columns);
    // The next frame redraws everything (after a resize signal or a resume).
    void invalidate();
    // Appends the bytes that bring the terminal from what it shows to `screen`.
    void render(const TextScreen& screen, std::string& out);

    // Sent when the program takes the terminal over (and again on resume):
    // autowrap off, cursor hidden.
    static std::string_view takeOverSequence();
    // Sent on every way out: default cursor shape, cursor visible, colours reset,
    // autowrap on. A constant, so a signal handler may write it.
    static std::string_view restoreSequence();

  private:
    bool screenFits() const { return rows_ >= screenRows && columns_ >= screenColumns; }
    void drawNotice(std::string& out);
    void startFullFrame(std::string& out);
    bool drawChangedCells(const TextScreen& screen, std::string& out);
    void moveToCell(int row, int column, std::string& out);
    bool gapRewrite(int row, int column, std::string& out) const;
    void setPen(std::uint8_t attr, std::string& out);
    void putGlyph(int row, int column, Cell cell, std::string& out);
    void showCursor(const TextScreen& screen, std::string& out);
    void hideCursor(std::string& out);

    TerminalCapabilities capabilities_;
    std::array<std::string, 256> glyphs_;  // the bytes that draw each code
    int rows_ = screenRows;
    int columns_ = screenColumns;

    // What the terminal shows, as far as it is known. Unknown after a resize or
    // an invalidate: then nothing is assumed.
    std::array<Cell, screenRows * screenColumns> shown_{};
    bool shownKnown_ = false;
    bool noticeShown_ = false;
    std::optional<CursorPosition> cursor_;
    std::optional<Pen> pen_;
    std::optional<bool> cursorVisible_;
    std::optional<CursorShape> cursorShape_;  // the shape last sent
};

}  // namespace tasvenko
