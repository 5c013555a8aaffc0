#include "platform/windows/last_resort_handlers.hpp"

#include <cstdlib>

#include "platform/windows/windows_console.hpp"

namespace tasvenko {
namespace {

[[noreturn]] void restoreAndAbort() {
    restoreTakenOverConsole();
    std::abort();
}

}  // namespace

LastResortHandlers::LastResortHandlers()
    : previousTerminate_(std::set_terminate(restoreAndAbort)) {}

LastResortHandlers::~LastResortHandlers() {
    std::set_terminate(previousTerminate_);
}

}  // namespace tasvenko
