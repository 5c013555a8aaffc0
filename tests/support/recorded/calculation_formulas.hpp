#pragma once
// The oracle's results of the calculation screens' random pairs: a record for
// each screen, as the test checks each screen on its own.

#include "support/recorded/calculation_formulas_screen1.hpp"
#include "support/recorded/calculation_formulas_screen2.hpp"
#include "support/recorded/calculation_formulas_screen3.hpp"
#include "support/recorded/calculation_formulas_screen4.hpp"
#include "support/recorded/calculation_formulas_screen5.hpp"
#include "support/recorded/calculation_formulas_screen6.hpp"
#include "support/recorded/calculation_formulas_screen7.hpp"
#include "support/recorded/calculation_formulas_screen8.hpp"
#include "support/recorded/calculation_formulas_screen9.hpp"

namespace tasvenko::testing::recorded {

inline constexpr const RecordedRun* calculationFormulasByScreen[] = {
    &calculationFormulasScreen1, &calculationFormulasScreen2, &calculationFormulasScreen3,
    &calculationFormulasScreen4, &calculationFormulasScreen5, &calculationFormulasScreen6,
    &calculationFormulasScreen7, &calculationFormulasScreen8, &calculationFormulasScreen9,
};

}  // namespace tasvenko::testing::recorded
