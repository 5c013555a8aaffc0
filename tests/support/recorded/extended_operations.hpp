#pragma once
// The oracle's results of the random operations of Extended: a record for each
// slice of the cases (case i belongs to slice i modulo the slices), as the test
// checks each slice on its own.

#include "support/recorded/extended_operations_slice0.hpp"
#include "support/recorded/extended_operations_slice1.hpp"
#include "support/recorded/extended_operations_slice2.hpp"
#include "support/recorded/extended_operations_slice3.hpp"
#include "support/recorded/extended_operations_slice4.hpp"
#include "support/recorded/extended_operations_slice5.hpp"
#include "support/recorded/extended_operations_slice6.hpp"
#include "support/recorded/extended_operations_slice7.hpp"

namespace tasvenko::testing::recorded {

inline constexpr const RecordedRun* extendedOperationsBySlice[] = {
    &extendedOperationsSlice0, &extendedOperationsSlice1, &extendedOperationsSlice2,
    &extendedOperationsSlice3, &extendedOperationsSlice4, &extendedOperationsSlice5,
    &extendedOperationsSlice6, &extendedOperationsSlice7,
};

}  // namespace tasvenko::testing::recorded
