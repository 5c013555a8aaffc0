// The renderer keeps a copy of what the terminal shows and, for each frame,
// sends only the cells that differ, choosing per gap the cheapest way to get
// there. Everything it sends (CSI is ESC [; a count left out means 1):
//
//   CSI ? 7 l        autowrap off, on take-over and before a full redraw: a glyph
//                    in the last column leaves the cursor there, so the
//                    bottom-right cell never scrolls
//   CSI ? 7 h        autowrap on again, on restore, and for the stop's line
//                    written at the end in a window too small for the screen
//   CSI ? 25 l       hide the cursor (outside line entry, and while a frame
//                    takes it off its row)
//   CSI ? 25 h       show the cursor
//   CSI 4 SP q       steady underline cursor (overwrite mode)
//   CSI 2 SP q       steady block cursor (insert mode)
//   CSI 0 SP q       the terminal's own cursor shape
//   CSI 0 m          reset every rendition to the terminal's default
//   CSI 30..37 m     foreground PC 0 to 7, in ANSI order (PC 1 blue is 34)
//   CSI 90..97 m     foreground PC 8 to 15 (bright without bold)
//   CSI 40..47 m     background PC 0 to 7
//   CSI 5 m, 25 m    blink on, off
//   CSI 38;2;r;g;b m, CSI 48;2;r;g;b m
//                    the VGA colour as 24-bit foreground, background (truecolor)
//   CSI H            cursor home, before the clear of a full redraw
//   CSI 2 J          erase the whole display in the default colours (full
//                    redraw, size notice): nothing outside 80x25 stays
//   CSI r ; c H      cursor to row r, column c
//   CSI n A, B       cursor up, down n rows
//   CSI n C, D       cursor right, left n columns
//   CSI n E, F       cursor to column 1, n rows down, up
//   CSI c G          cursor to column c of its row
//   CSI r d          cursor to row r in its column
//
// Glyphs are the code page 437 characters in the locale's character set (UTF-8,
// Latin-1, or ASCII stand-ins): a frame holds no control byte other than the
// ESC of these sequences.

#include "platform/terminal/renderer.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "console/io/end_sequence.hpp"
#include "console/text/size_notice.hpp"

namespace tasvenko {
namespace {

constexpr std::string_view autowrapOffSequence = "\x1b[?7l";
constexpr std::string_view autowrapOnSequence = "\x1b[?7h";
constexpr std::string_view hideCursorSequence = "\x1b[?25l";
constexpr std::string_view showCursorSequence = "\x1b[?25h";
constexpr std::string_view clearSequence = "\x1b[0m\x1b[H\x1b[2J";

std::string_view cursorShapeSequence(CursorShape shape) {
    switch (shape) {
        case CursorShape::underline: return "\x1b[4 q";
        case CursorShape::halfBlock: return "\x1b[2 q";
        default: return "\x1b[0 q";
    }
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

TerminalCapabilities detectCapabilities(std::string_view term, std::string_view colorterm,
                                        CharacterSet characterSet) {
    // GNU screen passes 24-bit colour sequences on wrongly even when the
    // terminal outside it understands them.
    bool insideScreen =
        term == "screen" || startsWith(term, "screen.") || startsWith(term, "screen-");
    bool announced = colorterm == "truecolor" || colorterm == "24bit";
    return TerminalCapabilities{characterSet, announced && !insideScreen};
}

Renderer::Renderer(TerminalCapabilities capabilities) : capabilities_(capabilities) {
    for (int code = 0; code < 256; ++code) {
        auto byte = static_cast<std::uint8_t>(code);
        std::string bytes;
        tasvenko::appendGlyph(byte, capabilities_.characterSet, bytes);
        Glyph& glyph = glyphs_[static_cast<std::size_t>(code)];
        glyph.size = static_cast<std::uint8_t>(std::min(bytes.size(), glyph.bytes.size()));
        std::copy_n(bytes.begin(), glyph.size, glyph.bytes.begin());
    }
}

// Byte by byte: a glyph is one to three bytes, and a call to append costs more
// than the copy itself.
void Renderer::appendGlyph(std::uint8_t code, std::string& out) const {
    const Glyph& glyph = glyphs_[code];
    for (std::uint8_t i = 0; i < glyph.size; ++i) out.push_back(glyph.bytes[i]);
}

void Renderer::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    invalidate();
}

void Renderer::invalidate() {
    shown_.forget();
    noticeShown_ = false;
    cursor_.reset();
    pen_.reset();
    penAttr_ = noAttr;
    cursorVisible_.reset();
    cursorShape_.reset();
}

void Renderer::render(const TextScreen& screen, std::string& out) {
    if (!screenFits(WindowSize{rows_, columns_})) {
        if (!noticeShown_) drawNotice(out);
        return;
    }
    if (!shown_.known()) startFullFrame(out);
    std::string changes;
    bool leftTheRow = drawChangedCells(screen, changes);
    // A visible cursor taken to other rows would be seen flying over the
    // screen; kept on its row, as while typing or deleting in an entry, it may
    // stay, which spares two sequences on every key press.
    if (leftTheRow && cursorVisible_ != false) hideCursor(out);
    out += changes;
    if (screen.cursorShape() == CursorShape::hidden) {
        if (cursorVisible_ != false) hideCursor(out);
    } else {
        showCursor(screen, out);
    }
}

void Renderer::drawNotice(std::string& out) {
    hideCursor(out);
    out += clearSequence;
    pen_ = Pen{};
    penAttr_ = noAttr;
    std::vector<std::string_view> stopLines;
    if (!stopLine_.empty()) stopLines.push_back(stopLine_);
    if (!stopLine_.empty() && keyAwaited_) stopLines.push_back(keyPrompt);
    const std::vector<std::string> lines = sizeNoticeLines(rows_, columns_, stopLines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += cursorMotion(std::nullopt, CursorPosition{static_cast<int>(i) + 1, 1});
        out += lines[i];
    }
    cursor_.reset();
    shown_.forget();
    noticeShown_ = true;
}

void Renderer::stopShown(std::string_view line, bool keyAwaited) {
    stopLine_ = line;
    keyAwaited_ = keyAwaited;
    noticeShown_ = false;
}

void Renderer::finish(std::string& out) {
    if (screenFits(WindowSize{rows_, columns_})) return;
    out += clearSequence;
    // A line longer than the window wraps rather than being cut.
    out += autowrapOnSequence;
    if (!stopLine_.empty()) {
        out += stopLine_;
        out += "\r\n";
    }
    invalidate();
}

void Renderer::startFullFrame(std::string& out) {
    hideCursor(out);
    // Whatever ran meanwhile may have turned autowrap back on.
    out += autowrapOffSequence;
    out += clearSequence;
    pen_ = Pen{};
    penAttr_ = noAttr;
    cursor_ = CursorPosition{1, 1};
}

// Writes every cell that differs from what the terminal shows (every cell when
// that is unknown); tells whether the cursor had to leave its row.
bool Renderer::drawChangedCells(const TextScreen& screen, std::string& out) {
    bool leftTheRow = false;
    shown_.update(screen, [&](int row, int column, const Cell* cells, int count) {
        if (!cursor_ || cursor_->row != row) leftTheRow = true;
        moveToCell(row, column, out);
        drawRun(row, column, cells, count, out);
    });
    return leftTheRow;
}

// Writes a run of changed cells, with the cursor standing at its first one.
// The glyphs are gathered first and appended at once, between the pen changes.
void Renderer::drawRun(int row, int column, const Cell* cells, int count, std::string& out) {
    std::array<char, screenColumns * sizeof(Glyph::bytes)> glyphs;
    std::size_t length = 0;
    for (int i = 0; i < count; ++i) {
        const Cell cell = cells[i];
        if (cell.attr != penAttr_) {
            out.append(glyphs.data(), length);
            length = 0;
            setPen(cell.attr, out);
        }
        const Glyph& glyph = glyphs_[cell.ch];
        std::memcpy(glyphs.data() + length, glyph.bytes.data(), glyph.bytes.size());
        length += glyph.size;
    }
    out.append(glyphs.data(), length);
    // With autowrap off the cursor stays in the terminal's last column.
    cursor_ = CursorPosition{row, std::min(column + count, columns_)};
}

void Renderer::moveToCell(int row, int column, std::string& out) {
    CursorPosition target{row, column};
    if (cursor_ && *cursor_ == target) return;
    std::string motion = cursorMotion(cursor_, target);
    if (motion.empty()) return;
    std::string rewrite;
    bool rewritten = gapRewrite(row, column, rewrite) && rewrite.size() < motion.size();
    out += rewritten ? rewrite : motion;
    cursor_ = target;
}

// The unchanged cells between the cursor and the target written again, when
// they all stand in the current pen (so nothing but glyphs is needed).
bool Renderer::gapRewrite(int row, int column, std::string& out) const {
    if (!cursor_ || !pen_ || cursor_->row != row || cursor_->column >= column) return false;
    for (int gap = cursor_->column; gap < column; ++gap) {
        const Cell cell = shown_.cell(row, gap);
        if (penOf(cell.attr) != *pen_) return false;
        appendGlyph(cell.ch, out);
    }
    return true;
}

void Renderer::setPen(std::uint8_t attr, std::string& out) {
    Pen pen = penOf(attr);
    if (!pen_ || *pen_ != pen) out += penChange(pen_, pen, capabilities_.truecolor);
    pen_ = pen;
    penAttr_ = attr;
}

void Renderer::showCursor(const TextScreen& screen, std::string& out) {
    const FrameCursor cursor = frameCursorOf(screen);
    const CursorPosition place{cursor.row, cursor.column};
    out += cursorMotion(cursor_, place);
    cursor_ = place;
    if (cursorShape_ != screen.cursorShape()) {
        out += cursorShapeSequence(screen.cursorShape());
        cursorShape_ = screen.cursorShape();
    }
    if (cursorVisible_ != true) {
        out += showCursorSequence;
        cursorVisible_ = true;
    }
}

void Renderer::hideCursor(std::string& out) {
    out += hideCursorSequence;
    cursorVisible_ = false;
}

}  // namespace tasvenko
