#include "platform/terminal/cursor_motion.hpp"

#include <cassert>

namespace tasvenko {
namespace {

// One CSI sequence with one count that defaults to 1 when left out; a final
// of 0 is no sequence at all. The lengths are counted before anything is
// built, so a move costs one small string, not one per candidate.
struct Step {
    char final = 0;
    int count = 1;
};

int decimalDigits(int value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

int countLength(int count) {
    return count == 1 ? 0 : decimalDigits(count);
}

int lengthOf(Step step) {
    return step.final == 0 ? 0 : 3 + countLength(step.count);
}

void appendCount(std::string& out, int count) {
    char digits[12];
    int length = 0;
    do {
        digits[length++] = static_cast<char>('0' + count % 10);
        count /= 10;
    } while (count > 0);
    while (length > 0) out += digits[--length];
}

void append(std::string& out, Step step) {
    if (step.final == 0) return;
    out += "\x1b[";
    if (step.count != 1) appendCount(out, step.count);
    out += step.final;
}

int absoluteLength(CursorPosition to) {
    return 3 + countLength(to.row) + (to.column == 1 ? 0 : 1 + decimalDigits(to.column));
}

std::string absolute(CursorPosition to) {
    std::string sequence = "\x1b[";
    if (to.row != 1) appendCount(sequence, to.row);
    if (to.column != 1) {
        sequence += ';';
        appendCount(sequence, to.column);
    }
    return sequence + 'H';
}

// The ways to reach the column on the same row: absolute first, then none (when
// already there) or relative.
struct StepChoice {
    Step absolute;
    Step other;
};

StepChoice horizontalMoves(int from, int to) {
    if (to == from) return {{'G', to}, {}};
    return {{'G', to}, to > from ? Step{'C', to - from} : Step{'D', from - to}};
}

StepChoice verticalMoves(int from, int to) {
    if (to == from) return {{'d', to}, {}};
    return {{'d', to}, to > from ? Step{'B', to - from} : Step{'A', from - to}};
}

}  // namespace

std::string cursorMotion(const std::optional<CursorPosition>& from, CursorPosition to) {
    assert(to.row >= 1 && to.column >= 1);
    assert(!from || (from->row >= 1 && from->column >= 1));
    if (!from) return absolute(to);
    if (*from == to) return {};
    // The first of the shortest wins: absolute, next or previous line, then
    // each vertical way with each horizontal way.
    int bestLength = absoluteLength(to);
    bool absoluteBest = true;
    Step first, second;
    auto consider = [&](Step a, Step b) {
        int length = lengthOf(a) + lengthOf(b);
        if (length >= bestLength) return;
        bestLength = length;
        absoluteBest = false;
        first = a;
        second = b;
    };
    if (to.column == 1 && to.row > from->row) consider({'E', to.row - from->row}, {});
    if (to.column == 1 && to.row < from->row) consider({'F', from->row - to.row}, {});
    StepChoice vertical = verticalMoves(from->row, to.row);
    StepChoice horizontal = horizontalMoves(from->column, to.column);
    for (Step v : {vertical.absolute, vertical.other}) {
        for (Step h : {horizontal.absolute, horizontal.other}) consider(v, h);
    }
    if (absoluteBest) return absolute(to);
    std::string motion;
    append(motion, first);
    append(motion, second);
    return motion;
}

}  // namespace tasvenko
