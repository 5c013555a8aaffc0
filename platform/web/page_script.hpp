#pragma once
// The page's script (page.js) as the program reaches it: the one place where
// the C++ side calls JavaScript, through the object `Module.page` that the
// script sets up before the program starts. Built with Emscripten only.

#include <array>
#include <chrono>
#include <vector>

#include "core/io/console.hpp"
#include "platform/web/page_display.hpp"

namespace tasvenko {

// The grid of cells, the cursor and the bell of the page.
class PageScriptView final : public PageView {
  public:
    void drawCells(const std::vector<CellChange>& changes) override;
    void showCursor(const FrameCursor& cursor) override;
    void ringBell() override;
};

// The page's key queue, filled by its keyboard, buttons and pastes. Reading
// with no key queued suspends the program (Asyncify) until the page has one;
// the page stays responsive meanwhile.
class PageScriptKeys final : public KeySource {
  public:
    InputEvent nextEvent() override;
    bool keyWaiting() override;
    void discardTypeAhead() override;
    // Suspends too, so keys typed during the pause reach the queue.
    void pause(std::chrono::milliseconds duration) override;

  private:
    // Keys the page handed over at once, encoded: from taken_[next_] to
    // taken_[end_ - 1]. One call to the page for many keys of a paste.
    std::array<int, 256> taken_{};
    int next_ = 0;
    int end_ = 0;
    bool takeFromPage();
};

// The page's status line and its test interface follow the runs.
void announceProgramStart();
void announceProgramEnd(int status);

}  // namespace tasvenko
