#pragma once
// A typical screen for the renderer's tests and its cost measurement: the real
// main menu as it stands while its entry waits for a key (a cyan screen, the
// header and bottom line, the framed title box, the grey panel with its ten
// lines, the black shadows and the entry box with the cursor in it).

#include "core/screen/text_screen.hpp"

namespace tasvenko::testing {

// Draws the main menu over `screen`, cursor in the entry box, underline shape.
void drawSampleMainMenu(TextScreen& screen);

}  // namespace tasvenko::testing
