#pragma once
// CellBufferDisplay: shows the TextScreen through the console's cell buffer,
// for consoles that take escape sequences as text (older Windows, Wine). The
// screen stands at the top left of the console's window; each frame writes
// the changed runs of cells (code page 437 glyph and attribute, which the
// console reads in the PC's own colour order), then sets the cursor's place,
// visibility and size. Writing cells never moves the cursor or scrolls, so
// the bottom-right cell is safe. A window smaller than the screen shows the
// size notice instead.

#include <string>
#include <string_view>

#include "console/io/console.hpp"
#include "console/screen/shown_frame.hpp"
#include "platform/windows/windows_console.hpp"

namespace tasvenko {

class CellBufferDisplay : public Display {
  public:
    explicit CellBufferDisplay(WindowsConsole& console);

    void present(const TextScreen& screen) override;
    void bell() override;
    // Where the window stands in the buffer is read anew with its size.
    void windowChanged(WindowSize size) override;
    // The notice names the stop from the next frame on.
    void stopShown(std::string_view line, bool keyAwaited) override;
    void finish() override;

  private:
    void clearWindow();
    void drawNotice();
    void drawRun(int row, int column, const Cell* cells, int count);
    void writeRow(int row, const ConsoleCell* cells, int count, int column = 1);
    void writeText(int row, std::string_view text);
    void showCursor(const FrameCursor& cursor);

    WindowsConsole& console_;
    ConsoleWindow window_;
    ShownFrame shown_{false};
    bool noticeShown_ = false;
    std::string stopLine_;  // empty while the program runs
    bool keyAwaited_ = false;
};

}  // namespace tasvenko
