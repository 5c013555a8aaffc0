#pragma once
// SignalResponse: what the program does about the signals its handlers
// recorded, run where it waits for input (never inside a handler).
//   INT, TERM, HUP, QUIT  restore the terminal, then die by the same signal
//   TSTP                  restore the terminal and stop; on return as CONT
//   CONT                  raw mode and take-over again, window size, full redraw
//   WINCH                 window size, full redraw (even when it did not change)

#include "platform/posix/signal_pipe.hpp"

namespace tasvenko {

class Terminal;
class TerminalDisplay;

class SignalResponse {
  public:
    // `terminal` and `display` are null when there is no terminal.
    SignalResponse(SignalPipe& pipe, Terminal* terminal, TerminalDisplay* display)
        : pipe_(pipe), terminal_(terminal), display_(display) {}

    // Poll this for "a signal came".
    int fd() const { return pipe_.readEnd(); }
    // Acts on every recorded signal; several redraws collapse into one.
    void respond();
    // Dies by a termination signal that is still recorded (after the final
    // restore, so the parent sees how the program was asked to end).
    void dieIfTerminated();

  private:
    void resume();
    void redraw();

    SignalPipe& pipe_;
    Terminal* terminal_;
    TerminalDisplay* display_;
};

}  // namespace tasvenko
