#include "platform/posix/signal_response.hpp"

#include "platform/posix/terminal.hpp"
#include "platform/terminal/terminal_display.hpp"

namespace tasvenko {

void SignalResponse::respond() {
    bool resumed = false;
    bool resized = false;
    while (int signal = pipe_.takeSignal()) {
        if (isTerminationSignal(signal)) {
            if (terminal_) terminal_->restore();
            dieBySignal(signal);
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
    if (resumed) {
        resume();
    } else if (resized) {
        redraw();
    }
}

void SignalResponse::dieIfTerminated() {
    while (int signal = pipe_.takeSignal()) {
        if (isTerminationSignal(signal)) dieBySignal(signal);
    }
}

void SignalResponse::resume() {
    if (terminal_) terminal_->takeOver();
    redraw();
}

void SignalResponse::redraw() {
    if (!terminal_ || !display_) return;
    if (auto size = terminal_->windowSize()) display_->resize(size->rows, size->columns);
    display_->redrawAll();
}

}  // namespace tasvenko
