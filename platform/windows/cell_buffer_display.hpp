#pragma once
// CellBufferDisplay: shows the TextScreen through the console's cell buffer,
// for consoles that take escape sequences as text (older Windows, Wine). The
// screen stands at the top left of the console's window; each frame writes
// the changed part of each changed row as cells (code page 437 glyph and
// attribute, which the console reads in the PC's own colour order), then sets
// the cursor's place, visibility and size. Writing cells never moves the
// cursor or scrolls, so the bottom-right cell is safe. A window smaller than
// the screen shows the size notice instead.

#include <windows.h>

#include <optional>

#include "platform/windows/console_display.hpp"
#include "platform/windows/windows_console.hpp"

namespace tasvenko {

class CellBufferDisplay : public ConsoleDisplay {
  public:
    explicit CellBufferDisplay(WindowsConsole& console);

    void present(const TextScreen& screen) override;
    void bell() override;
    void windowChanged() override;

  private:
    bool screenFits() const;
    void clearWindow();
    void drawNotice();
    void drawRow(const TextScreen& screen, int row);
    void showCursor(const TextScreen& screen);

    WindowsConsole& console_;
    ConsoleWindow window_;
    std::optional<TextScreen> last_;  // the last frame
    bool cellsShown_ = false;         // the window's cells show it (not after a change)
    bool noticeShown_ = false;
    std::optional<CursorShape> cursorShape_;
    std::optional<COORD> cursorPlace_;
};

}  // namespace tasvenko
