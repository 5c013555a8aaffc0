/*
 * Turns recorded signal numbers into actions at the points where the program waits. Both respond()
 * and a waiting write drain the pipe into pending_, so a stop or redraw noticed during a write is
 * acted on by the next respond(). terminatedBy_ carries the signal past the ForcedEnd until
 * dieIfTerminated() raises it.
 */
#include "platform/posix/signal_response.hpp"

#include "core/io/forced_end.hpp"

namespace tasvenko {

void SignalResponse::takeRecorded() {
    while (int signal = pipe_.takeSignal()) {
        // The first termination signal wins: INT followed by TERM ends with 130, not 143.
        if (isTerminationSignal(signal) && pending_.termination == 0) pending_.termination = signal;
        if (isStopSignal(signal)) pending_.stop = signal;
        if (signal == SIGCONT) pending_.resumed = true;
        if (signal == SIGWINCH) pending_.resized = true;
    }
}

std::optional<WindowSize> SignalResponse::respond() {
    // Another pass after a stop reads what came meanwhile, so a termination signal ends the
    // program before the terminal is taken again.
    for (;;) {
        takeRecorded();
        if (pending_.termination != 0) end();
        if (pending_.stop == 0) break;
        if (terminal_) terminal_->restore();
        raiseWithDefaultAction(pending_.stop);
        pending_.stop = 0;
        // The CONT that continued the process is in the pipe by now; and
        // where the system declines to stop, the terminal is taken back here.
        pending_.resumed = true;
    }
    const bool resumed = pending_.resumed;
    const bool redraw = resumed || pending_.resized;
    // Cleared before takeOver(), whose write can reach signalledDuringWrite() and record newer
    // signals here; clearing afterwards would lose them.
    pending_ = Pending{};
    if (resumed && terminal_) terminal_->takeOver();
    if (redraw) return windowSize();
    return std::nullopt;
}

std::optional<int> SignalResponse::signalledDuringWrite() {
    takeRecorded();
    if (pending_.termination == 0) return std::nullopt;
    terminatedBy_ = pending_.termination;
    return 128 + terminatedBy_;
}

void SignalResponse::end() {
    if (terminal_) terminal_->restore();
    terminatedBy_ = pending_.termination;
    throw ForcedEnd{128 + terminatedBy_};
}

std::optional<WindowSize> SignalResponse::windowSize() const {
    if (!terminal_) return std::nullopt;
    return terminal_->windowSize().value_or(WindowSize{});
}

void SignalResponse::dieIfTerminated() {
    takeRecorded();
    if (terminatedBy_ == 0) terminatedBy_ = pending_.termination;
    if (terminatedBy_ != 0) dieBySignal(terminatedBy_);
}

}  // namespace tasvenko
