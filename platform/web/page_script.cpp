#include "platform/web/page_script.hpp"

#include <emscripten.h>

#include "platform/web/key_event.hpp"

// Pointers reach the script as addresses into the module's memory.
// NOLINTBEGIN
EM_JS(void, pageDrawCells, (const void* changes, int count),
      { Module.page.drawCells(changes, count); });
EM_JS(void, pageShowCursor, (int row, int column, int shape),
      { Module.page.showCursor(row, column, shape); });
EM_JS(void, pageRingBell, (), { Module.page.ringBell(); });
EM_JS(int, pageTakeKeys, (int* keys, int capacity),
      { return Module.page.takeKeys(keys, capacity); });
EM_ASYNC_JS(int, pageNextKey, (), { return await Module.page.nextKey(); });
EM_JS(void, pageDiscardKeys, (), { Module.page.discardKeys(); });
EM_JS(void, pageProgramStarted, (), { Module.page.programStarted(); });
EM_JS(void, pageProgramEnded, (int status), { Module.page.programEnded(status); });
// NOLINTEND

namespace tasvenko {

// The script reads each change as four bytes: the index (little-endian), the
// code and the attribute.
static_assert(sizeof(CellChange) == 4, "the page reads cell changes as 4 bytes");

void PageScriptView::drawCells(const std::vector<CellChange>& changes) {
    // The script gets the address of the vector's own storage, which PageDisplay clears and
    // refills for the next frame, so it must read the cells before this call returns.
    pageDrawCells(changes.data(), static_cast<int>(changes.size()));
}

// The script reads the shape as 0 hidden, 1 underline, 2 the lower half.
static_assert(static_cast<int>(CursorShape::hidden) == 0 &&
                  static_cast<int>(CursorShape::underline) == 1 &&
                  static_cast<int>(CursorShape::halfBlock) == 2,
              "the page reads cursor shapes by number");

void PageScriptView::showCursor(const FrameCursor& cursor) {
    pageShowCursor(cursor.row, cursor.column, static_cast<int>(cursor.shape));
}

void PageScriptView::ringBell() {
    pageRingBell();
}

// Queued keys are taken at once, many in one call; only a wait for one
// suspends the program, which costs it the unwinding and rewinding of its
// stack.
bool PageScriptKeys::takeFromPage() {
    if (next_ == end_) {
        next_ = 0;
        end_ = pageTakeKeys(taken_.data(), static_cast<int>(taken_.size()));
    }
    return next_ < end_;
}

Key PageScriptKeys::readKey() {
    return decodeKey(takeFromPage() ? taken_[static_cast<std::size_t>(next_++)] : pageNextKey());
}

bool PageScriptKeys::keyWaiting() {
    return takeFromPage();
}

void PageScriptKeys::discardTypeAhead() {
    next_ = end_ = 0;
    pageDiscardKeys();
}

void PageScriptKeys::pause(std::chrono::milliseconds duration) {
    emscripten_sleep(static_cast<unsigned>(duration.count()));
}

void announceProgramStart() {
    pageProgramStarted();
}

void announceProgramEnd(int status) {
    pageProgramEnded(status);
}

}  // namespace tasvenko
