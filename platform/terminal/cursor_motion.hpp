#pragma once
// The shortest control sequence that moves a terminal's cursor from where it
// stands to a cell, without relying on how the terminal treats control bytes
// (no CR, LF or BS: only CSI sequences, which never scroll).

#include <optional>
#include <string>

namespace tasvenko {

struct CursorPosition {
    int row;     // from 1
    int column;  // from 1
    friend bool operator==(CursorPosition a, CursorPosition b) {
        return a.row == b.row && a.column == b.column;
    }
};

// Empty when the cursor is there already; an absolute move when its place is
// unknown.
std::string cursorMotion(const std::optional<CursorPosition>& from, CursorPosition to);

}  // namespace tasvenko
