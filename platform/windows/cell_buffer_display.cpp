#include "platform/windows/cell_buffer_display.hpp"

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

void CellBufferDisplay::present(const TextScreen& screen) {
    if (!screenFits(window_.size)) {
        if (!noticeShown_) drawNotice();
        return;
    }
    // Nothing of what the window showed before stays beside the screen.
    if (!shown_.known()) clearWindow();
    shown_.update(screen, [this](int row, int column, const Cell* cells, int count) {
        drawRun(row, column, cells, count);
    });
    if (const auto cursor = shown_.cursorChange(screen)) showCursor(*cursor);
}

void CellBufferDisplay::drawRun(int row, int column, const Cell* cells, int count) {
    std::array<CHAR_INFO, screenColumns> infos{};
    for (int i = 0; i < count; ++i) {
        CHAR_INFO& info = infos[static_cast<std::size_t>(i)];
        // Every glyph of code page 437 lies in the Basic Multilingual Plane.
        info.Char.UnicodeChar = static_cast<WCHAR>(cp437ToUnicode(cells[i].ch));
        info.Attributes = consoleAttribute(cells[i].attr);
    }
    const auto left = static_cast<SHORT>(window_.left + column - 1);
    const auto top = static_cast<SHORT>(window_.top + row - 1);
    SMALL_RECT area{left, top, static_cast<SHORT>(left + count - 1), top};
    WriteConsoleOutputW(console_.output(), infos.data(), COORD{static_cast<SHORT>(count), 1},
                        COORD{0, 0}, &area);
}

void CellBufferDisplay::showCursor(const FrameCursor& cursor) {
    if (cursor.shape != CursorShape::hidden) {
        const COORD place{static_cast<SHORT>(window_.left + cursor.column - 1),
                          static_cast<SHORT>(window_.top + cursor.row - 1)};
        SetConsoleCursorPosition(console_.output(), place);
    }
    console_.setCursor(cursor.shape);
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
    shown_.forget();
}

void CellBufferDisplay::bell() {
    console_.write("\a");
}

void CellBufferDisplay::windowChanged(WindowSize) {
    window_ = console_.window();
    noticeShown_ = false;
    shown_.forget();
}

}  // namespace tasvenko
