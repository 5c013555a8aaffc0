#pragma once
// PageDisplay: the program's display in a browser page. It hands the page, for
// each frame, only the cells that changed and the cursor when it moved or
// changed shape. The page itself sits behind PageView,
// so the comparison is tested without a browser.

#include <array>
#include <cstdint>
#include <vector>

#include "console/io/console.hpp"
#include "console/screen/shown_frame.hpp"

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

class PageDisplay : public Display {
  public:
    // The page starts out showing blank cells, white on black, and no cursor:
    // the state a fresh TextScreen starts in, so the first frame sends only
    // what the program drew.
    explicit PageDisplay(PageView& view) : view_(view) {}

    void present(const TextScreen& screen) override;
    void bell() override { view_.ringBell(); }
    // The page's grid is 80 by 25 whatever the window (it scales): nothing
    // there changes with the window, but what it shows is sent again whole.
    void windowChanged(WindowSize) override { shown_.forget(); }

  private:
    PageView& view_;
    ShownFrame shown_{true};
    std::vector<CellChange> changes_;
};

}  // namespace tasvenko
