#pragma once
// SignalResponse: what the program does about the signals its handlers
// recorded, run where it waits for input (never inside a handler).
//   INT, TERM, HUP, QUIT  restore the terminal, then end the program
//                         (ForcedEnd); at the end it dies by the same signal
//   TSTP                  restore the terminal and stop; on return as CONT
//   CONT                  raw mode and take-over again, a full redraw
//   WINCH                 a full redraw at the window's size (even when it
//                         did not change)
// The redraw is the key source's to report: respond() says what size to draw.

#include <optional>

#include "console/io/window_size.hpp"
#include "platform/posix/signal_pipe.hpp"

namespace tasvenko {

class Terminal;

class SignalResponse {
  public:
    // `terminal` is null when there is no terminal.
    SignalResponse(SignalPipe& pipe, Terminal* terminal) : pipe_(pipe), terminal_(terminal) {}

    // Poll this for "a signal came".
    int fd() const { return pipe_.readEnd(); }
    // Acts on every recorded signal; several redraws collapse into one. The
    // window's size when the screen must be drawn again whole.
    std::optional<WindowSize> respond();
    // A termination signal ended the program.
    bool terminated() const { return terminatedBy_ != 0; }
    // Dies by the termination signal that ended the program or that is still
    // recorded (after the final restore, so the parent sees how the program
    // was asked to end).
    void dieIfTerminated();

  private:
    std::optional<WindowSize> windowSize() const;

    SignalPipe& pipe_;
    Terminal* terminal_;
    int terminatedBy_ = 0;
};

}  // namespace tasvenko
