#pragma once
// SignalResponse: what the program does about the signals its handlers
// recorded, run where it waits for input (never inside a handler).
//   INT, TERM, HUP, QUIT  restore the terminal, then end the program
//                         (ForcedEnd); at the end it dies by the same signal
//   TSTP, TTIN, TTOU      restore the terminal and stop by that signal; on
//                         return as CONT
//   CONT                  raw mode and take-over again, a full redraw
//   WINCH                 a full redraw at the window's size (even when it
//                         did not change)
// The redraw is the key source's to report: respond() says what size to draw.
//
// A signal that comes while a write waits for the terminal ends the program
// at once when it is a termination signal; any other is kept for the next
// wait, so that the frame being written goes out whole first.

#include <optional>

#include "core/io/window_size.hpp"
#include "platform/posix/signal_pipe.hpp"
#include "platform/posix/terminal.hpp"

namespace tasvenko {

class SignalResponse : public WriteInterruption {
  public:
    // `terminal` is null when there is no terminal.
    SignalResponse(SignalPipe& pipe, Terminal* terminal) : pipe_(pipe), terminal_(terminal) {}

    // Poll this for "a signal came".
    int fd() const { return pipe_.readEnd(); }
    // Signals kept from a write that waited: respond() at once, the pipe
    // holds them no more.
    bool kept() const { return pending_.stop != 0 || pending_.resumed || pending_.resized; }
    // Acts on every recorded signal; several redraws collapse into one. The
    // window's size when the screen must be drawn again whole.
    std::optional<WindowSize> respond();
    // A termination signal ended the program.
    bool terminated() const { return terminatedBy_ != 0; }
    // Dies by the termination signal that ended the program or that is still
    // recorded (after the final restore, so the parent sees how the program
    // was asked to end).
    void dieIfTerminated();

    std::optional<int> signalledDuringWrite() override;

  private:
    struct Pending {
        int termination = 0;
        int stop = 0;
        bool resumed = false;
        bool resized = false;
    };
    void takeRecorded();  // from the pipe into pending_
    [[noreturn]] void end();
    std::optional<WindowSize> windowSize() const;

    SignalPipe& pipe_;
    Terminal* terminal_;
    Pending pending_;
    int terminatedBy_ = 0;
};

}  // namespace tasvenko
