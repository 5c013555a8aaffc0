#pragma once
// A real terminal emulator (libvterm) to feed the bytes the program writes and
// read back what a person would see: each cell's character and colours, and
// the cursor. Colours are given as PC palette numbers (1 blue, 4 red), whether
// the terminal was sent 16-colour codes or 24-bit VGA values, so a screen reads
// the same either way and compares directly with a TextScreen.

#include <vterm.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "console/screen/text_screen.hpp"
#include "console/text/cp437.hpp"

namespace tasvenko::testing {

inline constexpr int unknownColor = -1;  // the terminal's default, or no PC colour

struct VtermCell {
    char32_t character = U' ';      // an erased cell reads as a blank
    int foreground = unknownColor;  // PC 0 to 15
    int background = unknownColor;  // PC 0 to 7 (8 to 15 would be a bright background)
    bool blink = false;
};

class VtermScreen {
  public:
    explicit VtermScreen(int rows = screenRows, int columns = screenColumns)
        : vt_(vterm_new(rows, columns)), rows_(rows), columns_(columns) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        callbacks_.settermprop = &VtermScreen::onTermProp;
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
    }
    ~VtermScreen() { vterm_free(vt_); }
    VtermScreen(const VtermScreen&) = delete;
    VtermScreen& operator=(const VtermScreen&) = delete;

    void feed(std::string_view bytes) {
        if (!bytes.empty()) vterm_input_write(vt_, bytes.data(), bytes.size());
    }
    // The window changes size, as after SIGWINCH; the contents stay.
    void resize(int rows, int columns) {
        rows_ = rows;
        columns_ = columns;
        vterm_set_size(vt_, rows, columns);
    }
    int rows() const { return rows_; }
    int columns() const { return columns_; }

    // Row and column from 1.
    VtermCell cell(int row, int column) const {
        VTermScreenCell raw{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
        VtermCell cell;
        if (raw.chars[0] != 0) cell.character = raw.chars[0];
        cell.foreground = pcColorOf(raw.fg, true);
        cell.background = pcColorOf(raw.bg, false);
        cell.blink = raw.attrs.blink != 0;
        return cell;
    }
    // The characters of a row as UTF-8.
    std::string rowText(int row) const {
        std::string text;
        for (int column = 1; column <= columns_; ++column)
            text += utf8(cell(row, column).character);
        return text;
    }

    int cursorRow() const { return cursor().row + 1; }
    int cursorColumn() const { return cursor().col + 1; }
    bool cursorVisible() const { return cursorVisible_; }
    int cursorShape() const { return cursorShape_; }  // VTERM_PROP_CURSORSHAPE_*
    bool cursorBlinks() const { return cursorBlink_; }

    // Empty when the terminal shows the screen at its top left: every cell's
    // glyph (UTF-8 or the ASCII stand-in), colours and blink, and the cursor,
    // hidden or visible at the logical cursor in the cursor's shape. Otherwise a
    // readable list of the first differences.
    std::string differences(const TextScreen& screen, bool utf8Glyphs = true) const {
        std::ostringstream report;
        int count = 0;
        for (int row = 1; row <= screenRows; ++row) {
            for (int column = 1; column <= screenColumns; ++column) {
                Cell want = screen.cell(row, column);
                VtermCell expected{utf8Glyphs ? cp437ToUnicode(want.ch)
                                              : static_cast<char32_t>(cp437ToAscii(want.ch)),
                                   foregroundOf(want.attr), backgroundOf(want.attr),
                                   blinks(want.attr)};
                VtermCell got = cell(row, column);
                if (same(expected, got)) continue;
                if (++count <= maxReported) {
                    report << "row " << row << " column " << column << ": want "
                           << describe(expected) << ", got " << describe(got) << "\n";
                }
            }
        }
        if (count > maxReported) report << "... " << count << " cells differ\n";
        report << cursorDifference(screen);
        return report.str();
    }

    static std::string utf8(char32_t c) {
        std::string s;
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
        return s;
    }

  private:
    static constexpr int maxReported = 12;

    VTermPos cursor() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return pos;
    }

    static int onTermProp(VTermProp prop, VTermValue* value, void* user) {
        auto* self = static_cast<VtermScreen*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
        if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape_ = value->number;
        if (prop == VTERM_PROP_CURSORBLINK) self->cursorBlink_ = value->boolean != 0;
        return 1;
    }

    // libvterm keeps SGR 30-37 and 90-97 as indexes 0-7 and 8-15 in ANSI order.
    static int pcColorOf(const VTermColor& color, bool foreground) {
        static constexpr std::array<int, 8> pcOfAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
        if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color)) {
            return unknownColor;
        }
        if (VTERM_COLOR_IS_INDEXED(&color)) {
            int index = color.indexed.idx;
            if (index >= 16) return unknownColor;
            return (index & 8) + pcOfAnsi[static_cast<std::size_t>(index & 7)];
        }
        static constexpr std::array<std::uint32_t, 16> vga = {
            0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
            0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
        std::uint32_t rgb = (std::uint32_t{color.rgb.red} << 16) |
                            (std::uint32_t{color.rgb.green} << 8) | color.rgb.blue;
        for (std::size_t pc = 0; pc < vga.size(); ++pc) {
            if (vga[pc] == rgb) return static_cast<int>(pc);
        }
        return unknownColor;
    }

    static bool same(const VtermCell& a, const VtermCell& b) {
        return a.character == b.character && a.foreground == b.foreground &&
               a.background == b.background && a.blink == b.blink;
    }

    static std::string describe(const VtermCell& cell) {
        std::ostringstream text;
        if (cell.character < 32 || cell.character == 127) {
            text << "U+" << std::hex << static_cast<std::uint32_t>(cell.character) << std::dec;
        } else {
            text << "'" << utf8(cell.character) << "'";
        }
        text << " " << cell.foreground << " on " << cell.background;
        if (cell.blink) text << " blinking";
        return text.str();
    }

    std::string cursorDifference(const TextScreen& screen) const {
        std::ostringstream report;
        CursorShape shape = screen.cursorShape();
        if (shape == CursorShape::hidden) {
            if (cursorVisible_) report << "cursor: want hidden, got visible\n";
            return report.str();
        }
        int row = screen.cursorRow();
        int column = std::min(screen.cursorColumn(), screenColumns);
        if (!cursorVisible_) report << "cursor: want visible, got hidden\n";
        if (row != cursorRow() || column != cursorColumn()) {
            report << "cursor: want row " << row << " column " << column << ", got row "
                   << cursorRow() << " column " << cursorColumn() << "\n";
        }
        // DECSCUSR 4 is a steady underline, 2 a steady block, 0 the default,
        // which libvterm takes as a blinking block.
        bool underline = cursorShape_ == VTERM_PROP_CURSORSHAPE_UNDERLINE;
        bool block = cursorShape_ == VTERM_PROP_CURSORSHAPE_BLOCK;
        bool shapeRight = (shape == CursorShape::underline && underline && !cursorBlink_) ||
                          (shape == CursorShape::halfBlock && block && !cursorBlink_) ||
                          (shape == CursorShape::terminalOwn && block && cursorBlink_);
        if (!shapeRight) {
            report << "cursor: wrong shape (libvterm shape " << cursorShape_ << ", blink "
                   << cursorBlink_ << ")\n";
        }
        return report.str();
    }

    VTerm* vt_;
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_{};
    int rows_;
    int columns_;
    bool cursorVisible_ = true;
    int cursorShape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
    bool cursorBlink_ = false;
};

}  // namespace tasvenko::testing
