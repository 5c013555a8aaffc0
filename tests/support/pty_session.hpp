#pragma once
// Runs the built program in a pseudo-terminal, as a person at a terminal would:
// real key bytes in, everything it writes collected for a terminal emulator.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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
};

class PtySession {
  public:
    explicit PtySession(const std::string& program, PtyOptions options = {}) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(options.rows);
        size.ws_col = static_cast<unsigned short>(options.columns);
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) throw std::runtime_error("forkpty failed");
        if (pid_ == 0) runChild(program, options);
        int flags = fcntl(master_, F_GETFL);
        fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    }
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;
    ~PtySession() {
        if (!exited_) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        close(master_);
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
            int elapsed = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - start)
                                               .count());
            if (elapsed >= maxMs) break;
            if (!pollFor(POLLIN, std::min(quietMs, maxMs - elapsed))) break;
            std::string chunk = collect();
            if (chunk.empty()) break;  // hung up
            arrived += chunk;
        }
        return arrived;
    }

    // Waits for the bytes `needle` to appear in the output (beyond `from`).
    bool waitFor(std::string_view needle, int maxMs = 10000) {
        auto start = std::chrono::steady_clock::now();
        while (output.find(needle) == std::string::npos) {
            auto elapsed = std::chrono::steady_clock::now() - start;
            if (elapsed > std::chrono::milliseconds(maxMs)) return false;
            if (pollFor(POLLIN, 50)) {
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
            if (exited_) return exitStatus_;
            int status = 0;
            pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                exited_ = true;
                exitStatus_ = status;
                collect();
                return status;
            }
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(maxMs)) {
                return std::nullopt;
            }
            pollFor(POLLIN, 20);
        }
    }

    bool alive() {
        if (exited_) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            exitStatus_ = status;
            return false;
        }
        return true;
    }

    void resize(int rows, int columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the program
    }

    void sendSignal(int signal) { kill(pid_, signal); }

    // The terminal settings of the pseudo-terminal as the program left them.
    termios terminalSettings() const {
        termios settings{};
        tcgetattr(master_, &settings);
        return settings;
    }

    pid_t pid() const { return pid_; }
    int masterFd() const { return master_; }

    std::string output;  // everything the program wrote to the terminal so far

  private:
    [[noreturn]] static void runChild(const std::string& program, const PtyOptions& options) {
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
        std::vector<char*> env;
        for (const auto& entry : options.environment)
            env.push_back(const_cast<char*>(entry.c_str()));
        env.push_back(nullptr);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        execve(program.c_str(), argv, env.data());
        _exit(127);
    }

    bool pollFor(short events, int timeoutMs) {
        pollfd fd{master_, events, 0};
        int ready = poll(&fd, 1, timeoutMs);
        return ready > 0;
    }

    std::string collect() {
        std::string chunk;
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
    pid_t pid_ = -1;
    bool exited_ = false;
    int exitStatus_ = 0;
};

}  // namespace tasvenko::testing
