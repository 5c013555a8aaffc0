/*
 * Picks the shortest escape sequence that takes the terminal cursor from one cell to another.
 * Absolute positioning is the first candidate; moves to the start of a line and each pairing of a
 * vertical with a horizontal move then compete with it by byte count.
 */
#include "console/cursor_motion.hpp"

#include <vector>

namespace tasvenko {
namespace {

// CSI with one count that defaults to 1 when left out.
std::string csiCount(int count, char final) {
    std::string sequence = "\x1b[";
    if (count != 1) sequence += std::to_string(count);
    return sequence + final;
}

std::string absolute(CursorPosition to) {
    std::string sequence = "\x1b[";
    if (to.row != 1) sequence += std::to_string(to.row);
    // The semicolon marks the number as the column even when row 1 is left out: row 1, column 5
    // gives ESC [ ; 5 H.
    if (to.column != 1) sequence += ";" + std::to_string(to.column);
    return sequence + 'H';
}

// Ways to reach the column on the same row (one of them may be empty).
std::vector<std::string> horizontalMoves(int from, int to) {
    std::vector<std::string> moves = {csiCount(to, 'G')};
    if (to == from) moves.push_back({});
    if (to > from) moves.push_back(csiCount(to - from, 'C'));
    if (to < from) moves.push_back(csiCount(from - to, 'D'));
    return moves;
}

std::vector<std::string> verticalMoves(int from, int to) {
    std::vector<std::string> moves = {csiCount(to, 'd')};
    if (to == from) moves.push_back({});
    if (to > from) moves.push_back(csiCount(to - from, 'B'));
    if (to < from) moves.push_back(csiCount(from - to, 'A'));
    return moves;
}

void keepShorter(std::string& best, std::string candidate) {
    // A tie keeps the earlier candidate.
    if (candidate.size() < best.size()) best = std::move(candidate);
}

}  // namespace

std::string cursorMotion(const std::optional<CursorPosition>& from, CursorPosition to) {
    // With no known starting cell, relative moves have no base.
    if (!from) return absolute(to);
    if (*from == to) return {};
    std::string best = absolute(to);
    // Next or previous line, column 1.
    if (to.column == 1 && to.row > from->row) keepShorter(best, csiCount(to.row - from->row, 'E'));
    if (to.column == 1 && to.row < from->row) keepShorter(best, csiCount(from->row - to.row, 'F'));
    // From row 5, column 10 to row 5, column 9 the empty vertical move plus ESC [ D takes 3 bytes,
    // against 6 for the absolute form.
    for (const std::string& vertical : verticalMoves(from->row, to.row)) {
        for (const std::string& horizontal : horizontalMoves(from->column, to.column)) {
            keepShorter(best, vertical + horizontal);
        }
    }
    return best;
}

}  // namespace tasvenko
