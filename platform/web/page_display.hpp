#pragma once
// PageDisplay: the program's display in a browser page. It hands the page, for
// each frame, only the cells that changed and the cursor when it moved or
// changed shape, as the display policy tells it. The page's grid is 80 by 25
// whatever the window (it scales), so the screen always fits. The page itself
// sits behind PageView, so the display is tested without a browser.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/console.hpp"
#include "core/io/display_policy.hpp"

namespace tasvenko {

// One changed cell: its place counted row by row from 0 (row 1, column 1) to
// 1999, its code page 437 code and its attribute byte.
struct CellChange {
    std::uint16_t index;
    std::uint8_t ch;
    std::uint8_t attr;
};

class PageView {
  public:
    virtual void drawCells(const std::vector<CellChange>& changes) = 0;
    // Hidden, the underline or the lower half of the cell: never terminalOwn.
    virtual void showCursor(const FrameCursor& cursor) = 0;
    virtual void ringBell() = 0;

  protected:
    ~PageView() = default;
};

// The cursor as the page draws it. At the end of the program the cursor is
// shown in the shape a PC has outside the program, the underline.
FrameCursor pageCursorOf(FrameCursor cursor);

class PageDisplay : public Display, private FrameWriter {
  public:
    explicit PageDisplay(PageView& view) : view_(view) {}

    void present(const TextScreen& screen) override { policy_.present(screen); }
    void bell() override { view_.ringBell(); }
    // Whatever the window, the grid stays 80 by 25: it is drawn again whole.
    void windowChanged(WindowSize) override { policy_.windowChanged(WindowSize{}); }
    void stopShown(std::string_view line, bool keyAwaited) override {
        policy_.stopShown(line, keyAwaited);
    }
    void finish() override { policy_.finish(); }

  private:
    // The grid has nothing outside the 80 by 25 cells, and every cell is
    // drawn over: there is nothing to clear.
    void resetWindow(WindowSize) override {}
    void startFullFrame() override {}
    void drawRun(int row, int column, const Cell* cells, int count) override;
    void endFrame(const FrameCursor& cursor, bool cursorChanged) override;
    // The grid always holds the screen (its size never changes): the policy
    // never asks for these.
    void drawNotice(const std::vector<std::string>&) override {}
    void drawEnd(std::string_view) override {}

    PageView& view_;
    // The page starts out showing blank cells, white on black, and no cursor:
    // the state a fresh TextScreen starts in, so the first frame sends only
    // what the program drew.
    DisplayPolicy policy_{*this, WindowSize{}, true};
    std::vector<CellChange> changes_;
};

}  // namespace tasvenko
