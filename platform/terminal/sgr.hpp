#pragma once
// The terminal's pen (foreground, background, blink) and the shortest Select
// Graphic Rendition sequence that changes it. Colours are numbers of the PC
// palette; the terminal's own order differs (PC 1 is blue, ANSI 1 is red).

#include <cstdint>
#include <optional>
#include <string>

#include "core/screen/cell.hpp"

namespace tasvenko {

inline constexpr int terminalDefaultColor = -1;

struct Pen {
    int foreground = terminalDefaultColor;  // PC 0 to 15
    int background = terminalDefaultColor;  // PC 0 to 7
    bool blink = false;
    friend bool operator==(const Pen& a, const Pen& b) {
        return a.foreground == b.foreground && a.background == b.background && a.blink == b.blink;
    }
    friend bool operator!=(const Pen& a, const Pen& b) { return !(a == b); }
};

Pen penOf(std::uint8_t attr);

// The ANSI colour number (0 to 7) of a PC colour 0 to 7.
int ansiColorOf(ScreenColor pcColor);

// The bytes that change the pen from `from` to `to`: empty when they are the
// same; when `from` is unknown, a sequence that first resets every rendition.
std::string penChange(const std::optional<Pen>& from, const Pen& to, bool truecolor);

}  // namespace tasvenko
