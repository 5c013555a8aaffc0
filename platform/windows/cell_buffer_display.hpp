#pragma once
// CellBufferDisplay: shows the TextScreen through the console's cell buffer,
// for consoles that take escape sequences as text (older Windows, Wine). The
// screen stands at the top left of the console's window; each frame writes
// the changed runs of cells (code page 437 glyph and attribute, which the
// console reads in the PC's own colour order), then sets the cursor's place,
// visibility and size. Writing cells never moves the cursor or scrolls, so
// the bottom-right cell is safe. What to write (the screen or the size
// notice, and when everything) is the display policy's.

#include <string>
#include <string_view>
#include <vector>

#include "core/io/console.hpp"
#include "core/io/display_policy.hpp"
#include "platform/windows/windows_console.hpp"

namespace tasvenko {

class CellBufferDisplay : public Display, private FrameWriter {
  public:
    explicit CellBufferDisplay(WindowsConsole& console);

    void present(const TextScreen& screen) override { policy_.present(screen); }
    void bell() override;
    // Where the window stands in the buffer is read anew with its size, which
    // the policy then goes by.
    void windowChanged(WindowSize size) override;
    void stopShown(std::string_view line, bool keyAwaited) override {
        policy_.stopShown(line, keyAwaited);
    }
    void finish() override { policy_.finish(); }

  private:
    void resetWindow(WindowSize) override {}
    // Nothing of what the window showed before stays beside the screen.
    void startFullFrame() override { clearWindow(); }
    void drawRun(int row, int column, const Cell* cells, int count) override;
    void endFrame(const FrameCursor& cursor, bool cursorChanged) override;
    void drawNotice(const std::vector<std::string>& lines) override;
    void drawEnd(std::string_view stopLine) override;

    void clearWindow();
    void writeRow(int row, const ConsoleCell* cells, int count, int column = 1);
    void writeText(int row, std::string_view text);
    void showCursor(const FrameCursor& cursor);

    WindowsConsole& console_;
    ConsoleWindow window_;
    DisplayPolicy policy_;
};

}  // namespace tasvenko
