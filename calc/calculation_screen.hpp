#pragma once
// CalculationScreen: the one procedure behind the nine calculation screens. It
// asks for two known quantities, refuses values that are not above zero, and
// shows the third quantity with a unit word chosen from its size. An entry that
// begins with M leaves at once, back to the main menu.

#include <optional>

#include "calc/calculation_spec.hpp"
#include "core/io/console.hpp"

namespace tasvenko {

void CalculationScreen(Console& console, const CalculationSpec& spec);

// Draws the field's block and box and reads entries until one is above zero.
// Gives back that value, or nothing for the menu escape.
std::optional<float> enterQuantity(Console& console, const CalculationSpec& spec,
                                   const QuantityField& field);

// Draws the result block on rows 12 to 14, then the shown value and its word.
void showResult(Console& console, const CalculationSpec& spec, float result);

}  // namespace tasvenko
