// Any bytes give a finite number or one of the two stops of number reading.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/number/parse_number.hpp"
#include "core/text/program_stop.hpp"

// Runs the scan and the throwing parser on the same bytes and aborts when they disagree.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tasvenko::NumberScan scan = tasvenko::scanNumber(text);
    // Holds whatever the status: even a refused text must leave a finite value and a length within
    // the input.
    if (!std::isfinite(scan.value) || scan.length > size) std::abort();
    try {
        const double value = tasvenko::parseNumber(text);
        if (!std::isfinite(value) || scan.status != tasvenko::NumberStatus::ok) std::abort();
        // The sign bit is compared separately because -0.0 == 0.0 is true.
        if (value != scan.value || std::signbit(value) != std::signbit(scan.value)) std::abort();
    } catch (const tasvenko::ProgramStop& stop) {
        // Each stop must match its own scan status, so an overflow reported as a type mismatch
        // aborts.
        const bool expected = (stop.message == tasvenko::failure::overflow &&
                               scan.status == tasvenko::NumberStatus::overflow) ||
                              (stop.message == tasvenko::failure::typeMismatch &&
                               scan.status == tasvenko::NumberStatus::typeMismatch);
        if (stop.isBreak || !expected) std::abort();
    }
    return 0;
}
