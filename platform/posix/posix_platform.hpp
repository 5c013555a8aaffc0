#pragma once
// PosixPlatform: the composition of the POSIX program. Everything the running
// program needs from the system, read once at the start and built into one
// Console. With standard input on a terminal keys come from that terminal;
// redirected, they come from standard input while a terminal still shows the
// screen (see Terminal for which). Without a terminal the screen runs unseen
// and failure lines go to standard output.
//
// How this layer meets a failing system call. EINTR is retried, or ends a read
// of the terminal (a handler only records; the wait that follows answers the
// signal), EAGAIN waits in poll for the descriptor, and every other failure is
// one of these, never retried:
// - Cannot start (status 1): /dev/null cannot be opened for a closed standard
//   stream (nothing shown), or the signal pipe cannot be made (one line on
//   standard error: no descriptors left, say).
// - No terminal: neither standard input nor standard output is a terminal
//   (where one is, it serves, even when no descriptor is left to open it
//   anew) and /dev/tty cannot be opened, or tcgetattr or tcsetattr refuse the
//   take-over. The program runs unseen: keys from standard input, the failure
//   line to standard output.
// - Not the controlling terminal: tcgetpgrp gives ENOTTY. No SIGWINCH comes
//   from it, so its size is looked at while keys are awaited, and the program
//   does not wait to come to its foreground.
// - Hung up: a read of the terminal gives 0 or fails, a write to it fails, or
//   a poll of it fails. The terminal is restored as far as it still can be
//   and the program ends with status 1 (ForcedEnd, through the run function
//   like every other end).
// - End of input: a read or a poll of redirected standard input fails. It is
//   the input's end, "Input past end of file".
// - Ignored, as nothing better can follow: a write of the failure line to
//   redirected standard output (a closed reader or a file-size limit too:
//   SIGPIPE and SIGXFSZ are ignored); the restore's own writes and tcsetattr
//   (it runs on the way out); sigaction (that signal keeps its action);
//   tcflush (the type-ahead stays); the window size (80 by 25 is assumed);
//   fcntl's file flags (a write then waits as long as the terminal does); a
//   full signal pipe (it holds signals enough).

#include <memory>
#include <optional>

#include "core/io/console.hpp"
#include "core/io/null_display.hpp"
#include "platform/posix/environment.hpp"
#include "platform/posix/last_resort_handlers.hpp"
#include "platform/posix/signal_pipe.hpp"
#include "platform/posix/signal_response.hpp"
#include "platform/posix/stream_keys.hpp"
#include "platform/posix/terminal.hpp"
#include "platform/posix/terminal_keys.hpp"
#include "platform/terminal/terminal_display.hpp"

namespace tasvenko {

// Exit status when the program cannot start.
inline constexpr int cannotStartStatus = 1;

class PosixPlatform {
  public:
    PosixPlatform();
    ~PosixPlatform();
    PosixPlatform(const PosixPlatform&) = delete;
    PosixPlatform& operator=(const PosixPlatform&) = delete;

    Console& console() { return console_; }
    // The end: the last frame (cursor where the model leaves it, in the
    // terminal's own shape), then the terminal's settings back. The cells stay
    // on the terminal.
    void finish();

  private:
    static std::unique_ptr<Terminal> takeOverTerminal(SignalPipe& signalPipe);
    Display& display();
    KeySource& chooseKeys();
    ConsoleStreams streams() const;
    bool keysFromTerminal() const { return terminal_ && environment_.inputIsTerminal; }

    Environment environment_;
    SignalPipe signalPipe_;
    LastResortHandlers lastResort_;       // before the terminal is taken over
    std::unique_ptr<Terminal> terminal_;  // none when there is no terminal to draw on
    std::optional<TerminalDisplay> terminalDisplay_;
    NullDisplay nullDisplay_;
    SignalResponse signals_;
    std::optional<TerminalKeys> terminalKeys_;
    std::optional<StreamKeys> streamKeys_;
    Console console_;
};

}  // namespace tasvenko
