#pragma once
// A display of its own for tests, built on the display policy as every
// platform's display is: a window of any size whose cells hold a character
// each (the code page 437 code), and the counts of what it was asked to write.

#include <string>
#include <string_view>
#include <vector>

#include "core/io/console.hpp"
#include "core/io/display_policy.hpp"

namespace tasvenko::testing {

class TextWindowDisplay final : public Display, private FrameWriter {
  public:
    explicit TextWindowDisplay(WindowSize size) : policy_(*this, size, false) { resetWindow(size); }

    void present(const TextScreen& screen) override { policy_.present(screen); }
    void bell() override { ++bells; }
    void windowChanged(WindowSize size) override { policy_.windowChanged(size); }
    void stopShown(std::string_view line, bool keyAwaited) override {
        policy_.stopShown(line, keyAwaited);
    }
    void finish() override { policy_.finish(); }

    // Row `row` from 1 of the window, as wide as the window.
    const std::string& rowText(int row) const { return rows_[static_cast<std::size_t>(row - 1)]; }
    FrameCursor cursor;
    int fullFrames = 0;
    int cellsDrawn = 0;
    int notices = 0;
    int bells = 0;

  private:
    // What stands in a window before anything is written to it.
    static constexpr char unknown = '?';

    void resetWindow(WindowSize size) override {
        rows_.assign(static_cast<std::size_t>(size.rows),
                     std::string(static_cast<std::size_t>(size.columns), unknown));
    }
    void startFullFrame() override {
        clear();
        ++fullFrames;
    }
    void drawRun(int row, int column, const Cell* cells, int count) override {
        for (int i = 0; i < count; ++i) {
            rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1 + i)] =
                static_cast<char>(cells[i].ch);
        }
        cellsDrawn += count;
    }
    void endFrame(const FrameCursor& frameCursor, bool) override { cursor = frameCursor; }
    void drawNotice(const std::vector<std::string>& lines) override {
        clear();
        for (std::size_t i = 0; i < lines.size(); ++i)
            rows_[i].replace(0, lines[i].size(), lines[i]);
        cursor.shape = CursorShape::hidden;
        ++notices;
    }
    void drawEnd(std::string_view stopLine) override {
        clear();
        const std::string_view shown = stopLine.substr(0, rows_[0].size());
        rows_[0].replace(0, shown.size(), shown);
        const int next = stopLine.empty() || rows_.size() == 1 ? 1 : 2;
        cursor = FrameCursor{next, 1, CursorShape::terminalOwn};
    }
    void clear() {
        for (std::string& row : rows_) row.assign(row.size(), ' ');
    }

    std::vector<std::string> rows_;
    DisplayPolicy policy_;
};

}  // namespace tasvenko::testing
