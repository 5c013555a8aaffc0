#pragma once
// Runs a built program in a pseudo-terminal, as a person at a terminal would:
// real key bytes in, everything it writes collected for a terminal emulator.
//
// With `jobControl` the program runs as a shell would start it: in a process
// group of its own that owns the terminal, under a small parent process in the
// same session. Only then does a stop signal really stop it (the kernel drops
// stop signals for an orphaned process group, and a program started as a
// session leader is one). That parent reports each change of the program's
// state through a pipe.

#include <sys/types.h>
#include <termios.h>

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/pty/pty_pair.hpp"

namespace tasvenko::testing {

struct PtyOptions {
    int rows = 25;
    int columns = 80;
    std::vector<std::string> environment = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                            "LC_ALL=C.UTF-8"};
    // Arguments after the program's name.
    std::vector<std::string> arguments;
    // When set, standard input is this file instead of the terminal.
    std::optional<std::string> standardInputFile;
    // When set, standard output goes to this file instead of the terminal.
    std::optional<std::string> standardOutputFile;
    // When set, standard input, or standard output, is this open descriptor of
    // another terminal (the slave of a pseudo-terminal the test holds) instead
    // of the session's own: a terminal that is not the controlling one.
    std::optional<int> standardInputTerminal;
    std::optional<int> standardOutputTerminal;
    // The terminal's erase character (VERASE), when not the usual 127.
    std::optional<unsigned char> eraseCharacter;
    // Ctrl-\ and Ctrl-Z are plain keys (`stty quit undef susp undef`), for a
    // program that leaves the terminal's signal characters on.
    bool plainQuitAndSuspendKeys = false;
    // Standard output is a pipe whose reading end is already closed.
    bool standardOutputClosedPipe = false;
    // Run the program in its own foreground process group (see above).
    bool jobControl = false;
    // Start the program with SIGHUP ignored, as nohup does.
    bool ignoreHangUp = false;
    // Standard descriptors closed when the program starts (`prog <&-`).
    std::vector<int> closedDescriptors;
    // The terminal is on the standard streams but is not the program's
    // controlling terminal, as after setsid: /dev/tty cannot be opened.
    bool withoutControllingTerminal = false;
    // The size the terminal reports, when it differs from the emulator's
    // (0 by 0 is a terminal that reports no size).
    std::optional<std::pair<int, int>> reportedSize;
    // Resource limits (setrlimit's resource and value) the program starts
    // under, as `ulimit` sets them. Under RLIMIT_NOFILE the descriptors
    // between the standard streams and the limit are closed (the test's own
    // may be there), so that those descriptors are the program's.
    std::vector<std::pair<int, long>> resourceLimits;
};

// How the program ended, once it has been reaped.
struct Reaped {
    int status = 0;  // as waitpid gives it
    long minorFaults = 0;
};

// CLOCK_MONOTONIC in nanoseconds, as execTime() gives it.
long long nowNanoseconds();

class PtySession {
  public:
    explicit PtySession(const std::string& program, PtyOptions options = {});
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;
    ~PtySession();  // kills the program if it still runs

    // Types bytes as the terminal would send them; the program's output keeps
    // being collected while the terminal takes no more.
    void type(std::string_view bytes);

    // Collects output until nothing has arrived for `quietMs`, or `maxMs` passed.
    // Returns the bytes that arrived.
    std::string waitQuiet(int quietMs = 150, int maxMs = 10000);
    // Waits until some output arrives, then until it has been quiet for `quietMs`.
    std::string waitResponse(int quietMs = 150, int maxMs = 10000);
    // Waits for the bytes `needle` to appear in the output after `from`.
    bool waitFor(std::string_view needle, int maxMs = 10000, std::size_t from = 0);
    // Waits until more output than `from` bytes has arrived.
    bool waitForMore(std::size_t from, int maxMs = 10000);
    // Waits up to `timeoutMs` (-1: for ever) for output and reads what is
    // there once; the count of bytes, 0 on time-out or when the program is gone.
    std::size_t readSome(int timeoutMs);
    // Reads until nothing has come for `quietMs`; the time the last bytes
    // arrived (nowNanoseconds), or 0 when none did.
    long long readUntilQuiet(int quietMs);

    // Waits for the program to end; returns its wait status, or nothing on time-out.
    std::optional<int> waitExit(int maxMs = 10000);
    // Waits for the program to end while its output is left unread, as a
    // terminal that has stopped taking output would leave it.
    bool waitExitUnread(int maxMs);
    // Sends `signal` (0: none, the program ends by itself) and waits for the
    // end, reading its output meanwhile.
    Reaped reap(int signal);
    // The program's peak resident memory so far, from its start (execve) on;
    // -1 where the system does not tell (Linux's /proc does) or once it ended.
    // The figure the system gives a parent on reaping would count the memory
    // of the forked copy of this process before the execve as well.
    long peakResidentKiB() const;

    // Waits until the program is stopped by a signal (job control only).
    bool waitStopped(int maxMs = 10000) { return waitState(maxMs, stoppedState); }
    // Waits until a stopped program runs again (job control only).
    bool waitContinued(int maxMs = 10000) { return waitState(maxMs, continuedState); }

    bool alive();
    void resize(int rows, int columns) { pty_.resize(rows, columns); }
    void sendSignal(int signal);
    // The terminal goes away, as when its window is closed: the master end
    // closes, and the kernel hangs up the program's side.
    void hangUp() { pty_.closeMaster(); }

    // The terminal settings of the pseudo-terminal as the program left them.
    termios terminalSettings() const;
    // The terminal settings before the program started.
    const termios& initialSettings() const { return initialSettings_; }
    // When the program's process called execve (nowNanoseconds).
    long long execTime() const { return *execTime_; }

    pid_t pid() const { return pid_; }
    int masterFd() const { return pty_.master; }

    std::string output;  // everything the program wrote to the terminal so far

  private:
    static constexpr int stoppedState = 1;
    static constexpr int continuedState = 2;

    [[noreturn]] void runProgram(const std::string& program, const PtyOptions& options);
    [[noreturn]] void runJobParent(const std::string& program, const PtyOptions& options,
                                   int report);
    bool readReport(int& value, int maxMs);
    void pollEvents();
    bool waitState(int maxMs, int state);
    bool pollFor(short events, int timeoutMs);
    std::string collect();

    PtyPair pty_;
    pid_t pid_ = -1;        // the program
    pid_t jobParent_ = -1;  // its parent in the session, with job control
    int report_ = -1;
    termios initialSettings_{};
    bool exited_ = false;
    int exitStatus_ = 0;
    std::deque<int> states_;
    volatile long long* execTime_ = nullptr;  // shared with the child
    Reaped reaped_;
};

}  // namespace tasvenko::testing
