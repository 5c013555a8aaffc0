#pragma once
// Runs a step of the program (a screen, readLine, the main loop, or any
// operation that may stop) until the stop that ends it, as a test wants to
// see it: the stop's text, that is its message, "*Break*" for a break, or ""
// when the step returned without a stop. The screen is left as the stop found it.

#include <string>

#include "core/text/program_stop.hpp"

namespace tasvenko::testing {

template <class Step>
std::string runUntilStop(Step&& step) {
    try {
        step();
    } catch (const ProgramStop& stop) {
        return stop.isBreak ? std::string(breakText) : stop.message;
    }
    return "";
}

}  // namespace tasvenko::testing
