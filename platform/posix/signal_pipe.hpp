#pragma once
// SignalPipe: the self-pipe through which signal handlers report. A handler only
// writes the signal's number into the pipe and returns; the program reads the
// pipe where it waits for input and acts there, outside any handler.

#include <csignal>

namespace tasvenko {

class SignalPipe {
  public:
    SignalPipe();  // both ends non-blocking and close-on-exec
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // Makes this pipe the handlers' target and catches the signals the program
    // answers: termination (INT, TERM, HUP, QUIT), suspension (TSTP, TTIN,
    // TTOU), return (CONT) and a changed window (WINCH). A termination signal
    // that was ignored when the program started (nohup) stays ignored. Writing
    // to a closed pipe or past the file-size limit (PIPE, XFSZ) is ignored
    // too, so it ends in a failed write rather than in a death that would
    // leave the terminal raw.
    void install();

    // The end to poll for "a signal came".
    int readEnd() const { return readEnd_; }
    // What a handler does; tests call it to simulate a signal.
    void record(int signal);
    // The next recorded signal, or 0 when none is left.
    int takeSignal();

  private:
    void restoreHandlers();

    int readEnd_ = -1;
    int writeEnd_ = -1;
    bool installed_ = false;
    struct sigaction previous_[NSIG] = {};
    bool caught_[NSIG] = {};
};

// Gives `signal` its default action; the action it had goes to `previous`
// when one is given. Async-signal-safe.
void setDefaultAction(int signal, struct sigaction* previous = nullptr);

// Raises `signal` once with its default action, then puts back the handler it
// had. For a stop signal this returns once the process is continued (at once
// if the system does not stop it, as for an orphaned process group).
void raiseWithDefaultAction(int signal);

bool isTerminationSignal(int signal);
bool isStopSignal(int signal);  // TSTP, TTIN, TTOU

// Ends the process by `signal` with its default action, so the parent sees the
// right status. Call only after the terminal is restored. The default action
// of the termination signals ends the process, so this returns only for
// another signal.
void dieBySignal(int signal);

}  // namespace tasvenko
