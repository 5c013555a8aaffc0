#pragma once
// The colours a VGA card shows for the sixteen PC text colours: what every
// display that draws colours itself (truecolor terminals, the page) uses.

#include <cstdint>

#include "core/screen/cell.hpp"

namespace tasvenko {

struct RgbColor {
    std::uint8_t red, green, blue;
};

// The colour a VGA card shows for a PC colour 0 to 15.
RgbColor vgaColorOf(ScreenColor pcColor);

}  // namespace tasvenko
