#pragma once
// The nine calculations of the main menu, numbered as the menu numbers them.

#include "calc/calculation_spec.hpp"

namespace tasvenko {

inline constexpr int calculationCount = 9;

// The record of calculation 1 to 9.
const CalculationSpec& calculationSpec(int number);

}  // namespace tasvenko
