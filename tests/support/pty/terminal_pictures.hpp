#pragma once
// The pictures of what a terminal shows (libvterm's screen), in the forms of
// the screen model's (support/screen_picture.hpp), and its comparison with the
// expected screens (support/expected_screens.hpp).

#include <string>
#include <vector>

#include "support/expected_screens.hpp"
#include "support/pty/vterm_screen.hpp"
#include "support/screen_picture.hpp"

namespace tasvenko::testing {

std::string textPicture(const VtermScreen& screen);  // its top left 80x25
std::string colourRuns(const VtermScreen& screen, int row);
std::string colourPicture(const VtermScreen& screen);

// The terminal shows the expected screen at its top left, with the cursor
// visible where expected.
bool shows(const VtermScreen& screen, const ExpectedScreen& expected,
           const std::vector<MaskedCells>& masked = {});
void expectShows(const VtermScreen& screen, const ExpectedScreen& expected,
                 const std::vector<MaskedCells>& masked = {});

}  // namespace tasvenko::testing
