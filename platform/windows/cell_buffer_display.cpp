#include "platform/windows/cell_buffer_display.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "console/text/cp437.hpp"
#include "console/text/size_notice.hpp"

namespace tasvenko {
namespace {

// The console shows bit 7 of an attribute as a bright background, not as
// blinking: it is left out.
constexpr WORD consoleAttribute(std::uint8_t attr) {
    return static_cast<WORD>(attr & 0x7F);
}

}  // namespace

CellBufferDisplay::CellBufferDisplay(WindowsConsole& console)
    : console_(console), window_(console.window()) {}

bool CellBufferDisplay::screenFits() const {
    return window_.size.rows >= screenRows && window_.size.columns >= screenColumns;
}

void CellBufferDisplay::present(const TextScreen& screen) {
    if (!screenFits()) {
        if (!noticeShown_) drawNotice();
    } else {
        // Nothing of what the window showed before stays beside the screen.
        if (!cellsShown_) clearWindow();
        for (int row = 1; row <= screenRows; ++row) drawRow(screen, row);
        cellsShown_ = true;
        showCursor(screen);
    }
    last_ = screen;
}

// The part of the row from its first to its last changed cell.
void CellBufferDisplay::drawRow(const TextScreen& screen, int row) {
    int first = 1;
    int last = screenColumns;
    if (cellsShown_) {
        while (first <= last && screen.cell(row, first) == last_->cell(row, first)) ++first;
        while (last >= first && screen.cell(row, last) == last_->cell(row, last)) --last;
        if (first > last) return;
    }
    std::array<CHAR_INFO, screenColumns> cells{};
    const int count = last - first + 1;
    for (int i = 0; i < count; ++i) {
        const Cell& cell = screen.cell(row, first + i);
        // Every glyph of code page 437 lies in the Basic Multilingual Plane.
        cells[static_cast<std::size_t>(i)].Char.UnicodeChar =
            static_cast<WCHAR>(cp437ToUnicode(cell.ch));
        cells[static_cast<std::size_t>(i)].Attributes = consoleAttribute(cell.attr);
    }
    const auto left = static_cast<SHORT>(window_.left + first - 1);
    const auto top = static_cast<SHORT>(window_.top + row - 1);
    SMALL_RECT area{left, top, static_cast<SHORT>(left + count - 1), top};
    WriteConsoleOutputW(console_.output(), cells.data(), COORD{static_cast<SHORT>(count), 1},
                        COORD{0, 0}, &area);
}

void CellBufferDisplay::showCursor(const TextScreen& screen) {
    const CursorShape shape = screen.cursorShape();
    if (shape != CursorShape::hidden) {
        // The pending wrap is shown in column 80.
        const int column = std::min(screen.cursorColumn(), screenColumns);
        const COORD place{static_cast<SHORT>(window_.left + column - 1),
                          static_cast<SHORT>(window_.top + screen.cursorRow() - 1)};
        if (!cursorPlace_ || cursorPlace_->X != place.X || cursorPlace_->Y != place.Y) {
            SetConsoleCursorPosition(console_.output(), place);
            cursorPlace_ = place;
        }
    }
    if (shape != cursorShape_) {
        console_.setCursor(shape);
        cursorShape_ = shape;
    }
}

// Blanks in the console's own colours over the whole window.
void CellBufferDisplay::clearWindow() {
    DWORD written = 0;
    const auto width = static_cast<DWORD>(window_.size.columns);
    for (int row = 0; row < window_.size.rows; ++row) {
        const COORD start{static_cast<SHORT>(window_.left), static_cast<SHORT>(window_.top + row)};
        FillConsoleOutputCharacterW(console_.output(), L' ', width, start, &written);
        FillConsoleOutputAttribute(console_.output(), window_.attributes, width, start, &written);
    }
}

void CellBufferDisplay::drawNotice() {
    console_.setCursor(CursorShape::hidden);
    cursorShape_ = CursorShape::hidden;
    clearWindow();
    DWORD written = 0;
    const std::vector<std::string> lines = sizeNoticeLines(window_.size.rows, window_.size.columns);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::wstring line(lines[i].begin(), lines[i].end());  // ASCII
        const COORD start{static_cast<SHORT>(window_.left), static_cast<SHORT>(window_.top + i)};
        WriteConsoleOutputCharacterW(console_.output(), line.data(),
                                     static_cast<DWORD>(line.size()), start, &written);
    }
    noticeShown_ = true;
    cellsShown_ = false;
    cursorPlace_.reset();
}

void CellBufferDisplay::bell() {
    console_.write("\a");
}

void CellBufferDisplay::windowChanged() {
    window_ = console_.window();
    cellsShown_ = false;
    noticeShown_ = false;
    cursorPlace_.reset();
    if (last_) present(*last_);
}

}  // namespace tasvenko
