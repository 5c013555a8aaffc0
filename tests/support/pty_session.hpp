#pragma once
// Runs the built program in a pseudo-terminal, as a person at a terminal would:
// real key bytes in, everything it writes collected for a terminal emulator.
//
// With `jobControl` the program runs as a shell would start it: in a process
// group of its own that owns the terminal, under a small parent process in the
// same session. Only then does a stop signal really stop it (the kernel drops
// stop signals for an orphaned process group, and a program started directly
// by forkpty is one). That parent reports each change of the program's state
// through a pipe.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tasvenko::testing {

struct PtyOptions {
    int rows = 25;
    int columns = 80;
    std::vector<std::string> environment = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                            "LC_ALL=C.UTF-8"};
    // When set, standard input is this file instead of the terminal.
    std::optional<std::string> standardInputFile;
    // When set, standard output goes to this file instead of the terminal.
    std::optional<std::string> standardOutputFile;
    // The terminal's erase character (VERASE), when not the usual 127.
    std::optional<unsigned char> eraseCharacter;
    // Standard output is a pipe whose reading end is already closed.
    bool standardOutputClosedPipe = false;
    // Run the program in its own foreground process group (see above).
    bool jobControl = false;
    // Start the program with SIGHUP ignored, as nohup does.
    bool ignoreHangUp = false;
    // The size the terminal reports, when it differs from the emulator's
    // (0 by 0 is a terminal that reports no size).
    std::optional<std::pair<int, int>> reportedSize;
};

class PtySession {
  public:
    explicit PtySession(const std::string& program, PtyOptions options = {}) {
        int go[2];
        int report[2] = {-1, -1};
        if (pipe(go) != 0) throw std::runtime_error("pipe failed");
        if (options.jobControl && pipe(report) != 0) throw std::runtime_error("pipe failed");
        winsize size{};
        size.ws_row = static_cast<unsigned short>(options.rows);
        size.ws_col = static_cast<unsigned short>(options.columns);
        if (options.reportedSize) {
            size.ws_row = static_cast<unsigned short>(options.reportedSize->first);
            size.ws_col = static_cast<unsigned short>(options.reportedSize->second);
        }
        pid_t child = forkpty(&master_, nullptr, nullptr, &size);
        if (child < 0) throw std::runtime_error("forkpty failed");
        if (child == 0) {
            close(go[1]);
            char byte = 0;
            while (read(go[0], &byte, 1) < 0 && errno == EINTR) {
            }
            close(go[0]);
            if (!options.jobControl) runProgram(program, options);
            close(report[0]);
            runJobParent(program, options, report[1]);
        }
        close(go[0]);
        if (options.eraseCharacter) {
            termios settings{};
            tcgetattr(master_, &settings);
            settings.c_cc[VERASE] = *options.eraseCharacter;
            tcsetattr(master_, TCSANOW, &settings);
        }
        // The settings the program will find, read before it can change them.
        tcgetattr(master_, &initialSettings_);
        if (write(go[1], "g", 1) != 1) throw std::runtime_error("cannot start the program");
        close(go[1]);
        int flags = fcntl(master_, F_GETFL);
        fcntl(master_, F_SETFL, flags | O_NONBLOCK);
        if (options.jobControl) {
            close(report[1]);
            report_ = report[0];
            jobParent_ = child;
            int programPid = 0;
            if (!readReport(programPid, 10000)) throw std::runtime_error("no program started");
            pid_ = programPid;
        } else {
            pid_ = child;
        }
    }
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;
    ~PtySession() {
        if (!exited_) kill(pid_, SIGKILL);
        if (jobParent_ > 0) {
            int status = 0;
            if (exited_) {
                waitpid(jobParent_, &status, 0);
            } else {
                kill(pid_, SIGCONT);
                for (int tries = 0; tries < 500; ++tries) {
                    if (waitpid(jobParent_, &status, WNOHANG) == jobParent_) break;
                    usleep(10000);
                }
            }
            close(report_);
        } else if (!exited_) {
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (master_ >= 0) close(master_);
    }

    // Types bytes as the terminal would send them.
    void type(std::string_view bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
            } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                pollFor(POLLOUT, 50);
                collect();  // keep the program's output flowing meanwhile
            } else {
                throw std::runtime_error("write to pty failed");
            }
        }
    }

    // Collects output until nothing has arrived for `quietMs`, or `maxMs` passed.
    // Returns the bytes that arrived.
    std::string waitQuiet(int quietMs = 150, int maxMs = 10000) {
        std::string arrived;
        auto start = std::chrono::steady_clock::now();
        for (;;) {
            int elapsed = elapsedSince(start);
            if (elapsed >= maxMs) break;
            if (!pollFor(POLLIN, std::min(quietMs, maxMs - elapsed))) break;
            std::string chunk = collect();
            if (chunk.empty()) break;  // hung up
            arrived += chunk;
        }
        return arrived;
    }

    // Waits until some output arrives, then until it has been quiet for `quietMs`.
    std::string waitResponse(int quietMs = 150, int maxMs = 10000) {
        auto start = std::chrono::steady_clock::now();
        std::string arrived;
        while (arrived.empty() && elapsedSince(start) < maxMs) {
            if (pollFor(POLLIN, 50)) {
                arrived = collect();
                if (arrived.empty()) return arrived;  // hung up
            }
        }
        return arrived + waitQuiet(quietMs, std::max(0, maxMs - elapsedSince(start)));
    }

    // Waits for the bytes `needle` to appear in the output after `from`.
    bool waitFor(std::string_view needle, int maxMs = 10000, std::size_t from = 0) {
        auto start = std::chrono::steady_clock::now();
        while (output.find(needle, from) == std::string::npos) {
            if (elapsedSince(start) > maxMs) return false;
            if (pollFor(POLLIN, 50)) {
                if (collect().empty() && !alive()) return false;
            }
        }
        return true;
    }

    // Waits until more output than `from` bytes has arrived.
    bool waitForMore(std::size_t from, int maxMs = 10000) {
        auto start = std::chrono::steady_clock::now();
        while (output.size() <= from) {
            if (elapsedSince(start) > maxMs) return false;
            if (pollFor(POLLIN, 10)) {
                if (collect().empty() && !alive()) return false;
            }
        }
        return true;
    }

    // Waits for the program to end; returns its wait status, or nothing on time-out.
    std::optional<int> waitExit(int maxMs = 10000) {
        auto start = std::chrono::steady_clock::now();
        for (;;) {
            collect();
            if (alive()) {
                if (elapsedSince(start) > maxMs) return std::nullopt;
                pollFor(POLLIN, 20);
                continue;
            }
            collect();
            return exitStatus_;
        }
    }

    // Waits for the program to end while its output is left unread, as a
    // terminal that has stopped taking output would leave it.
    bool waitExitUnread(int maxMs) {
        auto start = std::chrono::steady_clock::now();
        while (alive()) {
            if (elapsedSince(start) > maxMs) return false;
            poll(nullptr, 0, 10);
        }
        return true;
    }

    // Waits until the program is stopped by a signal (job control only).
    bool waitStopped(int maxMs = 10000) { return waitState(maxMs, stoppedState); }
    // Waits until a stopped program runs again (job control only).
    bool waitContinued(int maxMs = 10000) { return waitState(maxMs, continuedState); }

    bool alive() {
        pollEvents();
        return !exited_;
    }

    void resize(int rows, int columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the program
    }

    void sendSignal(int signal) { kill(pid_, signal); }

    // The terminal goes away, as when its window is closed: the master end
    // closes, and the kernel hangs up the program's side.
    void hangUp() {
        close(master_);
        master_ = -1;
    }

    // The terminal settings of the pseudo-terminal as the program left them.
    termios terminalSettings() const {
        termios settings{};
        tcgetattr(master_, &settings);
        return settings;
    }
    // The terminal settings before the program started.
    const termios& initialSettings() const { return initialSettings_; }

    pid_t pid() const { return pid_; }
    int masterFd() const { return master_; }

    std::string output;  // everything the program wrote to the terminal so far

  private:
    static constexpr int stoppedState = 1;
    static constexpr int continuedState = 2;

    static int elapsedSince(std::chrono::steady_clock::time_point start) {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - start)
                                    .count());
    }

    [[noreturn]] static void runProgram(const std::string& program, const PtyOptions& options) {
        if (options.ignoreHangUp) signal(SIGHUP, SIG_IGN);
        if (options.standardInputFile) {
            int fd = open(options.standardInputFile->c_str(), O_RDONLY);
            if (fd < 0) _exit(126);
            dup2(fd, 0);
            close(fd);
        }
        if (options.standardOutputFile) {
            int fd = open(options.standardOutputFile->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0) _exit(126);
            dup2(fd, 1);
            close(fd);
        }
        if (options.standardOutputClosedPipe) {
            int ends[2];
            if (pipe(ends) != 0) _exit(126);
            close(ends[0]);
            dup2(ends[1], 1);
            close(ends[1]);
        }
        std::vector<char*> env;
        for (const auto& entry : options.environment)
            env.push_back(const_cast<char*>(entry.c_str()));
        env.push_back(nullptr);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        execve(program.c_str(), argv, env.data());
        _exit(127);
    }

    // The session leader: starts the program in a foreground process group of
    // its own and reports its pid, then every wait status, through `report`.
    [[noreturn]] static void runJobParent(const std::string& program, const PtyOptions& options,
                                          int report) {
        pid_t job = fork();
        if (job < 0) _exit(125);
        if (job == 0) {
            close(report);
            setpgid(0, 0);
            signal(SIGTTOU, SIG_IGN);
            tcsetpgrp(STDIN_FILENO, getpid());
            signal(SIGTTOU, SIG_DFL);
            runProgram(program, options);
        }
        setpgid(job, job);
        int pid = job;
        if (write(report, &pid, sizeof pid) != sizeof pid) _exit(125);
        for (;;) {
            int status = 0;
            pid_t done = waitpid(job, &status, WUNTRACED | WCONTINUED);
            if (done < 0) {
                if (errno == EINTR) continue;
                _exit(125);
            }
            if (write(report, &status, sizeof status) != sizeof status) _exit(125);
            if (WIFEXITED(status) || WIFSIGNALED(status)) _exit(0);
        }
    }

    bool readReport(int& value, int maxMs) {
        pollfd fd{report_, POLLIN, 0};
        if (poll(&fd, 1, maxMs) <= 0) return false;
        return read(report_, &value, sizeof value) == sizeof value;
    }

    // Takes in every state change that has happened so far.
    void pollEvents() {
        if (exited_) return;
        for (;;) {
            int status = 0;
            if (jobParent_ > 0) {
                if (!readReport(status, 0)) return;
            } else {
                if (waitpid(pid_, &status, WNOHANG | WUNTRACED | WCONTINUED) != pid_) return;
            }
            if (WIFSTOPPED(status)) {
                states_.push_back(stoppedState);
            } else if (WIFCONTINUED(status)) {
                states_.push_back(continuedState);
            } else {
                exited_ = true;
                exitStatus_ = status;
                return;
            }
        }
    }

    bool waitState(int maxMs, int state) {
        auto start = std::chrono::steady_clock::now();
        for (;;) {
            pollEvents();
            auto found = std::find(states_.begin(), states_.end(), state);
            if (found != states_.end()) {
                states_.erase(states_.begin(), found + 1);
                return true;
            }
            if (exited_ || elapsedSince(start) > maxMs) return false;
            if (pollFor(POLLIN, 20)) collect();
        }
    }

    bool pollFor(short events, int timeoutMs) {
        if (master_ < 0) {
            poll(nullptr, 0, timeoutMs);
            return false;
        }
        pollfd fd{master_, events, 0};
        int ready = poll(&fd, 1, timeoutMs);
        return ready > 0;
    }

    std::string collect() {
        std::string chunk;
        if (master_ < 0) return chunk;
        char buffer[65536];
        for (;;) {
            ssize_t n = read(master_, buffer, sizeof buffer);
            if (n > 0) {
                chunk.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            break;  // EAGAIN, EIO after the program closed the terminal, or EOF
        }
        output += chunk;
        return chunk;
    }

    int master_ = -1;
    pid_t pid_ = -1;        // the program
    pid_t jobParent_ = -1;  // its parent in the session, with job control
    int report_ = -1;
    termios initialSettings_{};
    bool exited_ = false;
    int exitStatus_ = 0;
    std::deque<int> states_;
};

}  // namespace tasvenko::testing
