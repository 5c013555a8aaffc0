#pragma once
// Renderer: turns the TextScreen into the bytes that make a terminal show it,
// sending only what changed since the last frame. The display policy decides
// what to show; the renderer writes it as a terminal's bytes, choosing the
// cheapest cursor moves and colour changes. Pure: it writes into a string and
// never touches a file descriptor.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/display_policy.hpp"
#include "core/io/window_size.hpp"
#include "core/screen/shown_frame.hpp"
#include "core/screen/text_screen.hpp"
#include "core/text/character_set.hpp"
#include "platform/terminal/cursor_motion.hpp"
#include "platform/terminal/sgr.hpp"

namespace tasvenko {

struct TerminalCapabilities {
    CharacterSet characterSet = CharacterSet::utf8;  // the locale's: how glyphs are sent
    bool truecolor = false;  // the PC palette as 24-bit colours instead of 16-colour SGR
};

// Decided once from the environment: TERM, COLORTERM and the locale's
// character set.
TerminalCapabilities detectCapabilities(std::string_view term, std::string_view colorterm,
                                        CharacterSet characterSet);

class Renderer : private FrameWriter {
  public:
    explicit Renderer(TerminalCapabilities capabilities);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The terminal's size; the next frame redraws everything.
    void resize(int rows, int columns);
    // The next frame redraws everything (after a resize signal or a resume).
    void invalidate();
    // Appends the bytes that bring the terminal from what it shows to `screen`.
    void render(const TextScreen& screen, std::string& out);
    // The program stopped with `line` (see Display::stopShown): the size
    // notice names it from the next frame on.
    void stopShown(std::string_view line, bool keyAwaited);
    // Appends the bytes of the end, after the last frame. In a window too small
    // for the screen the notice gives way to an erased terminal with the stop's
    // line, if any, on a line of its own, so the shell's prompt starts on a
    // clean line; a screen that fits stays as it is.
    void finish(std::string& out);

  private:
    // What the policy has written, as bytes into out_.
    void resetWindow(WindowSize size) override;
    void startFullFrame() override;
    void drawRun(int row, int column, const Cell* cells, int count) override;
    void endFrame(const FrameCursor& cursor, bool cursorChanged) override;
    void drawNotice(const std::vector<std::string>& lines) override;
    void drawEnd(std::string_view stopLine) override;

    void moveToCell(int row, int column, std::string& out);
    bool gapRewrite(int row, int column, std::string& out) const;
    void setPen(std::uint8_t attr, std::string& out);
    void showCursor(const FrameCursor& cursor, std::string& out);
    void hideCursor(std::string& out);

    // The bytes that draw a code: UTF-8 takes at most 3 for code page 437.
    struct Glyph {
        std::array<char, 4> bytes;
        std::uint8_t size;
    };
    void appendGlyph(std::uint8_t code, std::string& out) const;

    TerminalCapabilities capabilities_;
    std::array<Glyph, 256> glyphs_{};
    int columns_ = screenColumns;
    // The terminal's contents are not known at first.
    DisplayPolicy policy_{*this, WindowSize{}, false};
    std::string* out_ = nullptr;  // where the call under way writes
    // A frame's changed cells, written after the cursor is hidden when they
    // take it off its row; reused, so a frame allocates nothing once warm.
    std::string changes_;
    bool leftTheRow_ = false;

    // What the terminal's cursor and pen are, as far as it is known: unknown
    // at first and after a resize or an invalidate.
    std::optional<CursorPosition> cursor_;
    std::optional<Pen> pen_;
    // The attribute whose pen is pen_, so equal pens are found by one compare;
    // noAttr when the pen came from no attribute or is unknown.
    static constexpr int noAttr = -1;
    int penAttr_ = noAttr;
    std::optional<bool> cursorVisible_;
    std::optional<CursorShape> cursorShape_;  // the shape last sent
};

}  // namespace tasvenko
