/*
 * Draws through a FrameWriter either what changed on the screen or a size notice, depending on
 * whether the screen fits the window. shown_ and noticeShown_ record what is already visible;
 * resetting them makes the next present draw afresh.
 */
#include "core/io/display_policy.hpp"

#include "core/io/end_sequence.hpp"
#include "core/io/size_notice.hpp"

namespace tasvenko {

void DisplayPolicy::present(const TextScreen& screen) {
    if (!screenFits(size_)) {
        if (noticeShown_) return;
        writer_.drawNotice(noticeLines());
        noticeShown_ = true;
        // The notice has replaced the screen, so what shown_ held no longer matches the window.
        shown_.forget();
        return;
    }
    if (!shown_.known()) writer_.startFullFrame();
    shown_.update(screen, [this](int row, int column, const Cell* cells, int count) {
        writer_.drawRun(row, column, cells, count);
    });
    const bool cursorChanged = shown_.cursorChange(screen).has_value();
    writer_.endFrame(frameCursorOf(screen), cursorChanged);
}

void DisplayPolicy::windowChanged(WindowSize size) {
    size_ = size;
    noticeShown_ = false;
    shown_.forget();
    writer_.resetWindow(size);
}

void DisplayPolicy::stopShown(std::string_view line, bool keyAwaited) {
    stopLine_ = line;
    keyAwaited_ = keyAwaited;
    // Without this, a notice already on display would make present return early and the stop would
    // not be named.
    noticeShown_ = false;
}

void DisplayPolicy::finish() {
    if (screenFits(size_)) return;
    writer_.drawEnd(stopLine_);
    noticeShown_ = false;
    shown_.forget();
}

std::vector<std::string> DisplayPolicy::noticeLines() const {
    std::vector<std::string_view> stopLines;
    if (!stopLine_.empty()) stopLines.push_back(stopLine_);
    if (!stopLine_.empty() && keyAwaited_) stopLines.push_back(keyPrompt);
    return sizeNoticeLines(size_.rows, size_.columns, stopLines);
}

}  // namespace tasvenko
