#pragma once
// The texts that every calculation screen shows, whatever its record.

#include <string_view>

#include "calc/calculation_spec.hpp"

namespace tasvenko {

// The header of the main menu and of every calculation screen. Written on row
// 2; the bottom line's line break scrolls it to row 1.
inline constexpr std::string_view programHeader =
    "                            VURN - MERIDANTHOSCOPIX                             ";
inline constexpr std::string_view calculationFooter =
    "       Provide the required parameters then <ENTER>;     <M> for MAIN MENU      ";
// Written over columns 1 to 79 of the footer; column 80 keeps the footer's blank.
inline constexpr std::string_view finalPrompt =
    "                     Press <ENTER> to return to the MAIN MENU.                 ";
inline constexpr std::string_view tryAgainPrompt = " Press <ENTER> to try agian.";
inline constexpr std::string_view blankBlockRow = "                                             ";

static_assert(programHeader.size() == 80);
static_assert(calculationFooter.size() == 80);
static_assert(finalPrompt.size() == 79);
static_assert(tryAgainPrompt.size() == 28);
static_assert(blankBlockRow.size() == blockWidth);

}  // namespace tasvenko
