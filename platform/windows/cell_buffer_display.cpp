#include "platform/windows/cell_buffer_display.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/text/cp437.hpp"

namespace tasvenko {
namespace {

// The console shows bit 7 of an attribute as a bright background, not as
// blinking: it is left out.
constexpr std::uint16_t consoleAttribute(std::uint8_t attr) {
    return static_cast<std::uint16_t>(attr & 0x7F);
}

}  // namespace

CellBufferDisplay::CellBufferDisplay(WindowsConsole& console)
    : console_(console), window_(console.window()), policy_(*this, window_.size, false) {}

void CellBufferDisplay::endFrame(const FrameCursor& cursor, bool cursorChanged) {
    if (cursorChanged) showCursor(cursor);
}

void CellBufferDisplay::drawRun(int row, int column, const Cell* cells, int count) {
    std::array<ConsoleCell, screenColumns> consoleCells{};
    for (int i = 0; i < count; ++i) {
        ConsoleCell& cell = consoleCells[static_cast<std::size_t>(i)];
        // Every glyph of code page 437 lies in the Basic Multilingual Plane.
        cell.character = static_cast<char16_t>(cp437ToUnicode(cells[i].ch));
        cell.attributes = consoleAttribute(cells[i].attr);
    }
    writeRow(row, consoleCells.data(), count, column);
}

// Row and column from 1, in the window.
void CellBufferDisplay::writeRow(int row, const ConsoleCell* cells, int count, int column) {
    const ConsolePlace place{window_.left + column - 1, window_.top + row - 1};
    console_.writeCells(cells, count, place);
}

void CellBufferDisplay::showCursor(const FrameCursor& cursor) {
    if (cursor.shape != CursorShape::hidden) {
        const ConsolePlace place{window_.left + cursor.column - 1, window_.top + cursor.row - 1};
        console_.placeCursor(place);
    }
    console_.setCursor(cursor.shape);
}

// Blanks in the console's own colours over the whole window.
void CellBufferDisplay::clearWindow() {
    const ConsoleCell blank{u' ', window_.attributes};
    const std::vector<ConsoleCell> row(static_cast<std::size_t>(window_.size.columns), blank);
    for (int i = 1; i <= window_.size.rows; ++i) writeRow(i, row.data(), window_.size.columns);
}

void CellBufferDisplay::drawNotice(const std::vector<std::string>& lines) {
    console_.setCursor(CursorShape::hidden);
    clearWindow();
    for (std::size_t i = 0; i < lines.size(); ++i) writeText(static_cast<int>(i) + 1, lines[i]);
}

// Plain ASCII text in the console's own colours from column 1 of `row`.
void CellBufferDisplay::writeText(int row, std::string_view text) {
    std::vector<ConsoleCell> cells;
    for (const char c : text) cells.push_back({static_cast<char16_t>(c), window_.attributes});
    writeRow(row, cells.data(), static_cast<int>(cells.size()));
}

void CellBufferDisplay::drawEnd(std::string_view stopLine) {
    clearWindow();
    int next = 1;
    if (!stopLine.empty()) {
        writeText(next, stopLine.substr(0, static_cast<std::size_t>(window_.size.columns)));
        ++next;
    }
    console_.placeCursor(
        ConsolePlace{window_.left, window_.top + std::min(next, window_.size.rows) - 1});
    console_.setCursor(CursorShape::terminalOwn);
}

void CellBufferDisplay::bell() {
    console_.write("\a");
}

void CellBufferDisplay::windowChanged(WindowSize) {
    window_ = console_.window();
    policy_.windowChanged(window_.size);
}

}  // namespace tasvenko
