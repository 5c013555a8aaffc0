/*
 * Keeps the edited text and its echo on the screen in step. Typed characters collect in pending_
 * until putPendingGroup hands them to putGroup, which tab and a right move at the end of the line
 * use too. Changes to the text update line_ and position_ first, then call redraw with the old
 * position and length. The editing commands don't look at pending_, so the caller has to put the
 * group in before running one.
 */
#include "core/editor/entry_line.hpp"

#include <algorithm>
#include <cassert>

namespace tasvenko {
namespace {

bool isWordChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

EntryLine::EntryLine(Console& console) : console_(console), screen_(console.screen) {
    leavePendingWrap();
}

void EntryLine::addTyped(std::uint8_t code) {
    if (pending_.size() == maxGroup) putPendingGroup();
    pending_.push_back(static_cast<char>(code));
}

void EntryLine::putPendingGroup() {
    if (pending_.empty()) return;
    Text group;
    // Swapping empties pending_ before the insertion, so a refused group is dropped rather than
    // tried again.
    group.swap(pending_);
    putGroup(group);
}

void EntryLine::putGroup(std::string_view group) {
    assert(group.size() <= maxGroup);  // a typed group, the blanks of a Tab or one blank
    assert(line_.size() <= maxLength && position_ <= line_.size());
    const std::size_t q = position_;
    const std::size_t m = line_.size();
    const std::size_t k = group.size();
    // Overwriting lengthens the line only by what runs past its end: with m 5, q 3 and k 4 the new
    // length is max(5, 7) = 7.
    const std::size_t newLength = insert_ ? m + k : std::max(m, q + k);
    if (newLength > maxLength) {
        console_.beep();
        return;
    }
    if (insert_) {
        line_.insert(q, group);
    } else {
        // Only characters that exist are replaced, in that example min(4, 2) = 2; the rest of the
        // group extends the line.
        line_.replace(q, std::min(k, m - q), group);
    }
    position_ = q + k;
    redraw(q, q, m);
}

void EntryLine::backspace() {
    if (line_.empty()) return;
    if (position_ > 0) {
        deleteAt(position_ - 1);
    } else {
        deleteAt(0);
    }
}

void EntryLine::deleteChar() {
    if (position_ < line_.size()) deleteAt(position_);
}

void EntryLine::deleteAt(std::size_t index) {
    const std::size_t q = position_;
    const std::size_t m = line_.size();
    line_.erase(index, 1);
    position_ = index;
    redraw(index, q, m);
}

void EntryLine::tab() {
    // Tab stops count from the start of the line, not from the screen column: position 5 gives 3
    // blanks, position 8 gives 8. In overwrite mode the blanks replace what stands there.
    putGroup(Text(8 - position_ % 8, ' '));
}

void EntryLine::erase() {
    if (line_.empty()) return;
    const std::size_t q = position_;
    const std::size_t m = line_.size();
    line_.clear();
    position_ = 0;
    redraw(0, q, m);
}

void EntryLine::eraseToEnd() {
    if (position_ == line_.size()) return;
    const std::size_t q = position_;
    const std::size_t m = line_.size();
    line_.erase(q);
    redraw(q, q, m);
}

void EntryLine::home() {
    moveTo(0);
}

void EntryLine::end() {
    moveTo(line_.size());
}

void EntryLine::moveTo(std::size_t position) {
    if (position == position_) return;
    const std::size_t q = position_;
    position_ = position;
    // Serves both directions: the line is written from the old position to its end, then the
    // cursor steps back to the new one.
    redraw(q, q, line_.size());
}

void EntryLine::left() {
    if (position_ == 0) return;
    --position_;
    stepBack(1);
}

void EntryLine::right() {
    if (position_ == line_.size()) {
        putGroup(" ");
        return;
    }
    writeAt(position_++);
    leavePendingWrap();
}

void EntryLine::wordLeft() {
    const std::size_t q = position_;
    while (position_ > 0 && !isWordChar(line_[position_ - 1])) --position_;
    while (position_ > 0 && isWordChar(line_[position_ - 1])) --position_;
    stepBack(q - position_);
}

void EntryLine::wordRight() {
    const std::size_t n = line_.size();
    while (position_ < n && isWordChar(line_[position_])) writeAt(position_++);
    while (position_ < n && !isWordChar(line_[position_])) writeAt(position_++);
    leavePendingWrap();
}

void EntryLine::redraw(std::size_t firstChanged, std::size_t q, std::size_t m) {
    const std::size_t n = line_.size();
    // firstChanged must not exceed q: the difference is unsigned, and a negative one would become
    // a huge count.
    stepBack(q - firstChanged);
    for (std::size_t i = firstChanged; i < n; ++i) writeAt(i);
    if (n < m) {
        for (std::size_t i = n; i < m; ++i) write(' ');
        stepBack(m - n);
    }
    stepBack(n - position_);
    leavePendingWrap();
}

// The cursor must not rest at the pending wrap: the character at the edit
// position (a blank at the end of the line) goes to column 1 of the next row,
// scrolling if need be, and the cursor steps back onto it.
void EntryLine::leavePendingWrap() {
    if (screen_.cursorColumn() != pendingWrapColumn) return;
    if (position_ < line_.size()) {
        writeAt(position_);
    } else {
        write(' ');
    }
    screen_.stepBack();
}

void EntryLine::stepBack(std::size_t cells) {
    for (std::size_t i = 0; i < cells; ++i) screen_.stepBack();
}

}  // namespace tasvenko
