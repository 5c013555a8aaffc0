#include "platform/posix/signal_response.hpp"

#include "console/io/forced_end.hpp"
#include "platform/posix/terminal.hpp"

namespace tasvenko {

std::optional<WindowSize> SignalResponse::respond() {
    bool resumed = false;
    bool resized = false;
    while (int signal = pipe_.takeSignal()) {
        if (isTerminationSignal(signal)) {
            if (terminal_) terminal_->restore();
            terminatedBy_ = signal;
            throw ForcedEnd{128 + signal};
        }
        if (signal == SIGTSTP) {
            if (terminal_) terminal_->restore();
            pipe_.stopProcess();
            // The CONT that continued the process is in the pipe by now; and
            // where the system declines to stop, the terminal is taken back here.
            resumed = true;
        }
        if (signal == SIGCONT) resumed = true;
        if (signal == SIGWINCH) resized = true;
    }
    if (resumed && terminal_) terminal_->takeOver();
    if (resumed || resized) return windowSize();
    return std::nullopt;
}

std::optional<WindowSize> SignalResponse::windowSize() const {
    if (!terminal_) return std::nullopt;
    return terminal_->windowSize().value_or(WindowSize{});
}

void SignalResponse::dieIfTerminated() {
    if (terminatedBy_ != 0) dieBySignal(terminatedBy_);
    while (int signal = pipe_.takeSignal()) {
        if (isTerminationSignal(signal)) dieBySignal(signal);
    }
}

}  // namespace tasvenko
