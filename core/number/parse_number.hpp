#pragma once
// Number reading: the leading number of a text as a double. A text without a
// number reads as 0; the only failures are a number too large for a double and
// a refused type suffix. scanNumber is total and reports them as a status;
// parseNumber turns them into a stop.

#include <cstdint>
#include <string_view>

namespace tasvenko {

enum class NumberStatus : std::uint8_t { ok, overflow, typeMismatch };

struct NumberScan {
    double value = 0.0;      // 0 unless the status is ok
    std::size_t length = 0;  // bytes read: leading blanks, the number, its blanks, a type suffix
    NumberStatus status = NumberStatus::ok;
};

// Pure and total: every text gives a finite value or a failure status; it
// never stops the program.
NumberScan scanNumber(std::string_view text);

// scanNumber, with a failure status turned into a stop: "Overflow" (the value
// rounds beyond the largest double) or "Type mismatch" (a refused %, & or @).
double parseNumber(std::string_view text);

}  // namespace tasvenko
