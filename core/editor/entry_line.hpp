#pragma once
// EntryLine: the state of one line while it is edited, and its echo on the
// screen. The line is shown from the anchor, the cell where editing began; the
// screen cursor always shows the edit position and never rests at the pending
// wrap. Redrawing uses only two moves, writing a character and stepping back a
// cell, and never looks at where the line began: a line that ran on from the
// bottom row stays where those moves take it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/io/console.hpp"
#include "core/screen/text_screen.hpp"
#include "core/text/text.hpp"

namespace tasvenko {

class EntryLine {
  public:
    static constexpr std::size_t maxLength = 255;
    static constexpr std::size_t maxGroup = 16;

    // Starts an empty line at the cursor. A cursor at the pending wrap (a prompt
    // that ended in column 80) first moves to column 1 of the next row.
    explicit EntryLine(Console& console);

    const Text& line() const { return line_; }
    std::size_t editPosition() const { return position_; }
    bool insertMode() const { return insert_; }
    bool hasPendingGroup() const { return !pending_.empty(); }

    // A typed character joins the pending group; a full group goes in first.
    void addTyped(std::uint8_t code);
    // Puts the pending group into the line, or refuses it whole with one beep
    // when the line would grow past its limit.
    void putPendingGroup();

    void overwriteMode() { insert_ = false; }
    void toggleMode() { insert_ = !insert_; }

    void backspace();
    void deleteChar();
    void tab();
    void erase();
    void eraseToEnd();
    void home();
    void end();
    void left();
    void right();
    void wordLeft();
    void wordRight();

  private:
    void putGroup(std::string_view group);
    void deleteAt(std::size_t index);
    void moveTo(std::size_t position);
    // Shows a change of the line or a jump of the edit position: back from the
    // old position q to the first changed position, the line from there to its
    // end, blanks over what it lost (old length m), back to the edit position.
    void redraw(std::size_t firstChanged, std::size_t q, std::size_t m);
    void leavePendingWrap();
    void stepBack(std::size_t cells);
    void write(std::uint8_t code) { screen_.putChar(code); }
    void writeAt(std::size_t index) { write(static_cast<std::uint8_t>(line_[index])); }

    Console& console_;  // for the beep of a refused group
    TextScreen& screen_;
    Text line_;
    std::size_t position_ = 0;
    bool insert_ = false;
    Text pending_;
};

}  // namespace tasvenko
