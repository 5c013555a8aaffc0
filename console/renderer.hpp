#pragma once
// Renderer: turns the TextScreen into the bytes that make a terminal show it,
// sending only what changed since the last frame. Pure: it writes into a string
// and never touches a file descriptor.

#include <string>
#include <string_view>

#include "console/text_screen.hpp"

namespace tasvenko {

struct TerminalCapabilities {
    bool utf8 = true;        // glyphs as UTF-8; otherwise plain ASCII stand-ins
    bool truecolor = false;  // the PC palette as 24-bit colours instead of 16-colour SGR
};

// Decided once from the environment: TERM, COLORTERM and whether the locale's
// character set is UTF-8.
TerminalCapabilities detectCapabilities(std::string_view term, std::string_view colorterm,
                                        bool utf8Charset);

class Renderer {
  public:
    explicit Renderer(TerminalCapabilities capabilities);

    // The terminal's size; the next frame redraws everything.
    void resize(int rows, int columns);
    // The next frame redraws everything (after a resize signal or a resume).
    void invalidate();
    // Appends the bytes that bring the terminal from what it shows to `screen`.
    void render(const TextScreen& screen, std::string& out);

    // Sent when the program takes the terminal over (and again on resume):
    // autowrap off, cursor hidden.
    static std::string_view takeOverSequence();
    // Sent on every way out: default cursor shape, cursor visible, colours reset,
    // autowrap on. A constant, so a signal handler may write it.
    static std::string_view restoreSequence();
};

}  // namespace tasvenko
