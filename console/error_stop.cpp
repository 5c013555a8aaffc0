#include "console/error_stop.hpp"

namespace tasvenko {

void stopWithError(std::string_view message) {
    throw ProgramStop{std::string(message), false};
}

void stopOnBreak() {
    throw ProgramStop{std::string(), true};
}

}  // namespace tasvenko
