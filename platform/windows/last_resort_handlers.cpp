/*
 * Hooks std::terminate and the unhandled-exception filter for the lifetime of one object, so that
 * both ways of dying first restore the console.
 */
#include "platform/windows/last_resort_handlers.hpp"

#include <cstdlib>

#include "platform/windows/windows_console.hpp"

namespace tasvenko {
namespace {

// A terminate handler must not return, hence the abort.
[[noreturn]] void restoreAndAbort() {
    restoreTakenOverConsole();
    std::abort();
}

}  // namespace

long restoreOnCrash() {
    restoreTakenOverConsole();
    return crashContinueSearch;
}

ConsoleLastResortHandlers::ConsoleLastResortHandlers(ConsoleApi& api)
    : api_(api), previousTerminate_(std::set_terminate(restoreAndAbort)) {
    api_.setCrashFilter(restoreOnCrash);
}

ConsoleLastResortHandlers::~ConsoleLastResortHandlers() {
    api_.setCrashFilter(nullptr);
    std::set_terminate(previousTerminate_);
}

}  // namespace tasvenko
