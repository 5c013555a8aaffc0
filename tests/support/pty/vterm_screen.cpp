/*
 * Turns fed bytes into emulator state and compares that state with an expected TextScreen. feed
 * passes bytes to libvterm, which keeps the cell grid and the cursor position; cursor visibility,
 * blink and shape come back through a callback into the object's own fields. cell converts
 * libvterm's zero-based cells and mixed colour forms into one form, and differences builds its
 * expected cells in that same form. The character set steers both how bytes are fed and which
 * glyphs are expected, so it has to be set before the first feed.
 */
#include "support/pty/vterm_screen.hpp"

#include <vterm.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>

#include "core/text/cp437.hpp"
#include "core/text/utf8.hpp"

namespace tasvenko::testing {
namespace {

// Mismatches past this limit are still counted: with 15 wrong cells, 12 are listed and the closing
// line says 15.
constexpr int maxReported = 12;

// libvterm keeps SGR 30-37 and 90-97 as indexes 0-7 and 8-15 in ANSI order.
int pcColorOf(const VTermColor& color, bool foreground) {
    // ANSI and PC numbering swap red with blue and yellow with cyan. Index 9, bright red, splits
    // into 8 and 1, and gives 8 + 4 = 12.
    static constexpr std::array<int, 8> pcOfAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
    // This test comes first because a default colour also carries an ordinary colour value, which
    // could otherwise match a palette entry.
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color)) {
        return unknownColor;
    }
    if (VTERM_COLOR_IS_INDEXED(&color)) {
        const int index = color.indexed.idx;
        if (index >= 16) return unknownColor;
        return (index & 8) + pcOfAnsi[static_cast<std::size_t>(index & 7)];
    }
    // The position in the table is the PC number, and only an exact match counts: 0xAA5500 gives
    // 6, while 0xAA5501 gives unknownColor.
    static constexpr std::array<std::uint32_t, 16> vga = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    const std::uint32_t rgb = (std::uint32_t{color.rgb.red} << 16) |
                              (std::uint32_t{color.rgb.green} << 8) | color.rgb.blue;
    for (std::size_t pc = 0; pc < vga.size(); ++pc) {
        if (vga[pc] == rgb) return static_cast<int>(pc);
    }
    return unknownColor;
}

// What a terminal in `set` shows for the code: a Latin-1 or ASCII byte is its
// own code point.
char32_t shownGlyph(std::uint8_t code, CharacterSet set) {
    if (set == CharacterSet::utf8) return cp437ToUnicode(code);
    std::string bytes;
    appendGlyph(code, set, bytes);
    // Without the unsigned cast a byte such as 0xE9 could be sign-extended to a huge value instead
    // of U+00E9. front() relies on appendGlyph having added at least one byte.
    return static_cast<unsigned char>(bytes.front());
}

bool same(const VtermCell& a, const VtermCell& b) {
    return a.character == b.character && a.foreground == b.foreground &&
           a.background == b.background && a.blink == b.blink;
}

std::string describe(const VtermCell& cell) {
    std::ostringstream text;
    if (cell.character < 32 || cell.character == 127) {
        // The stream goes back to decimal here, or colour 12 would be printed below as c.
        text << "U+" << std::hex << static_cast<std::uint32_t>(cell.character) << std::dec;
    } else {
        text << "'" << VtermScreen::utf8(cell.character) << "'";
    }
    text << " " << cell.foreground << " on " << cell.background;
    if (cell.blink) text << " blinking";
    return text.str();
}

}  // namespace

// libvterm keeps a pointer to the callback table rather than a copy, so the table lives here
// beside the handles, for as long as the emulator does.
struct VtermScreen::Terminal {
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    VTermScreenCallbacks callbacks{};

    static int onTermProp(VTermProp prop, VTermValue* value, void* user) {
        auto* self = static_cast<VtermScreen*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
        if (prop == VTERM_PROP_CURSORBLINK) self->cursorBlink_ = value->boolean != 0;
        if (prop == VTERM_PROP_CURSORSHAPE) {
            switch (value->number) {
                case VTERM_PROP_CURSORSHAPE_BLOCK:
                    self->cursorShape_ = VtermCursorShape::block;
                    break;
                case VTERM_PROP_CURSORSHAPE_UNDERLINE:
                    self->cursorShape_ = VtermCursorShape::underline;
                    break;
                case VTERM_PROP_CURSORSHAPE_BAR_LEFT:
                    self->cursorShape_ = VtermCursorShape::barLeft;
                    break;
                default: self->cursorShape_ = VtermCursorShape::other; break;
            }
        }
        // A nonzero result tells libvterm that the property is accepted; zero would make it refuse
        // the change.
        return 1;
    }
};

// The callbacks are registered before the reset, so the reset's own cursor settings reach the
// fields and replace their initial values. libvterm holds this pointer from then on, so the object
// must stay at its address.
VtermScreen::VtermScreen(int rows, int columns)
    : terminal_(std::make_unique<Terminal>()), rows_(rows), columns_(columns) {
    terminal_->vt = vterm_new(rows, columns);
    vterm_set_utf8(terminal_->vt, 1);
    terminal_->screen = vterm_obtain_screen(terminal_->vt);
    terminal_->callbacks.settermprop = &Terminal::onTermProp;
    vterm_screen_set_callbacks(terminal_->screen, &terminal_->callbacks, this);
    vterm_screen_reset(terminal_->screen, 1);
}

VtermScreen::~VtermScreen() {
    // Frees the screen layer as well, which belongs to the VTerm.
    vterm_free(terminal_->vt);
}

void VtermScreen::feed(std::string_view bytes) {
    // The emulator always decodes UTF-8, so each Latin-1 byte is encoded first: 0xE9 is sent as C3
    // A9.
    if (characterSet_ == CharacterSet::latin1) {
        std::string utf8;
        for (char byte : bytes) appendUtf8(static_cast<unsigned char>(byte), utf8);
        vterm_input_write(terminal_->vt, utf8.data(), utf8.size());
    } else if (!bytes.empty()) {
        vterm_input_write(terminal_->vt, bytes.data(), bytes.size());
    }
}

void VtermScreen::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(terminal_->vt, rows, columns);
}

VtermCell VtermScreen::cell(int row, int column) const {
    VTermScreenCell raw{};
    vterm_screen_get_cell(terminal_->screen, VTermPos{row - 1, column - 1}, &raw);
    VtermCell cell;
    // libvterm marks an erased cell with 0, which leaves the default blank in place. Combining
    // marks after the first character are ignored.
    if (raw.chars[0] != 0) cell.character = raw.chars[0];
    cell.foreground = pcColorOf(raw.fg, true);
    cell.background = pcColorOf(raw.bg, false);
    cell.blink = raw.attrs.blink != 0;
    return cell;
}

std::string VtermScreen::rowText(int row) const {
    std::string text;
    for (int column = 1; column <= columns_; ++column) text += utf8(cell(row, column).character);
    return text;
}

int VtermScreen::cursorRow() const {
    VTermPos pos{};
    // The position is asked of libvterm's state layer on each call, so no copy can go stale after
    // a feed or a resize.
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_->vt), &pos);
    return pos.row + 1;
}

int VtermScreen::cursorColumn() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_->vt), &pos);
    return pos.col + 1;
}

std::string VtermScreen::differences(const TextScreen& screen, bool checkCursorShape) const {
    std::ostringstream report;
    int count = 0;
    // The loop covers the fixed text screen, not rows_ and columns_, so whatever a larger terminal
    // shows beyond that area is not compared.
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            const Cell want = screen.cell(row, column);
            const VtermCell expected{shownGlyph(want.ch, characterSet_), foregroundOf(want.attr),
                                     backgroundOf(want.attr), blinks(want.attr)};
            const VtermCell got = cell(row, column);
            if (same(expected, got)) continue;
            if (++count <= maxReported) {
                report << "row " << row << " column " << column << ": want " << describe(expected)
                       << ", got " << describe(got) << "\n";
            }
        }
    }
    if (count > maxReported) report << "... " << count << " cells differ\n";
    // Added even when all cells match, so a wrong cursor alone makes the report non-empty.
    report << cursorDifference(screen, checkCursorShape);
    return report.str();
}

std::string VtermScreen::utf8(char32_t c) {
    std::string s;
    appendUtf8(c, s);
    return s;
}

std::string VtermScreen::cursorDifference(const TextScreen& screen, bool checkShape) const {
    std::ostringstream report;
    const CursorShape shape = screen.cursorShape();
    if (shape == CursorShape::hidden) {
        // For a hidden cursor only visibility counts; its place and shape are not compared.
        if (cursorVisible_) report << "cursor: want hidden, got visible\n";
        return report.str();
    }
    const int row = screen.cursorRow();
    // The logical cursor may stand past the last column, but a terminal's cursor stays on it, so
    // screenColumns + 1 is compared as screenColumns.
    const int column = std::min(screen.cursorColumn(), screenColumns);
    if (!cursorVisible_) report << "cursor: want visible, got hidden\n";
    if (row != cursorRow() || column != cursorColumn()) {
        report << "cursor: want row " << row << " column " << column << ", got row " << cursorRow()
               << " column " << cursorColumn() << "\n";
    }
    if (!checkShape) return report.str();
    // DECSCUSR 4 is a steady underline, 2 a steady block, 0 the default,
    // which libvterm takes as a blinking block.
    const bool underline = cursorShape_ == VtermCursorShape::underline;
    const bool block = cursorShape_ == VtermCursorShape::block;
    // Blink alone separates halfBlock from terminalOwn, as both expect a block. A bar or other
    // shape matches none of the three.
    const bool shapeRight = (shape == CursorShape::underline && underline && !cursorBlink_) ||
                            (shape == CursorShape::halfBlock && block && !cursorBlink_) ||
                            (shape == CursorShape::terminalOwn && block && cursorBlink_);
    if (!shapeRight) {
        // The number printed is the position in VtermCursorShape, counted from 0, so an underline
        // shows as 1.
        report << "cursor: wrong shape (libvterm shape " << static_cast<int>(cursorShape_)
               << ", blink " << cursorBlink_ << ")\n";
    }
    return report.str();
}

}  // namespace tasvenko::testing
