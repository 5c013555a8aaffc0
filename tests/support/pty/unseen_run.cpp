/*
 * Runs a program with no terminal at all, its input a file, a pipe or closed, and collects its
 * standard output. The parent first reads until the output ends, then waits for the process, both
 * under a single deadline. A program that outlasts it is killed and reaped, and the result is
 * marked as killed.
 */
#include "support/pty/unseen_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "support/pty/temp_file.hpp"

namespace tasvenko::testing {
namespace {

// Standard input as a pipe that already holds the keys and is closed behind them.
int keyPipe(std::string_view keys) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    // Nothing reads the pipe yet, so the keys must fit in its buffer or this write would block.
    const bool written =
        write(ends[1], keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
    // With the writing end closed, the program meets end of input after the last key.
    close(ends[1]);
    if (!written) {
        close(ends[0]);
        return -1;
    }
    return ends[0];
}

}  // namespace

UnseenRun runWithoutTerminal(const std::string& program, std::string_view keys, InputKind kind,
                             int limitMs, const std::vector<std::string>& arguments) {
    UnseenRun result;
    const TempFile keyFile(kind == InputKind::file ? keys : std::string_view{});
    const int input = kind == InputKind::file ? keyFile.openForReading() : keyPipe(keys);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int output[2];
    if (input < 0 || pipe(output) != 0) return result;
    const pid_t child = fork();
    if (child == 0) {
        // A new session has no controlling terminal, so the program cannot reach the test's own
        // through /dev/tty.
        setsid();
        const int null = open("/dev/null", O_WRONLY);
        dup2(input, 0);
        dup2(output[1], 1);
        dup2(null, 2);
        // Closed after the dup2 calls, so that descriptor 0 is really missing when the program
        // starts.
        if (kind == InputKind::closed) close(0);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(input);
    // While the parent held this end open, read would never report the end of the output.
    close(output[1]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    auto left = [&] {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    };
    for (;;) {
        if (left() <= 0) {
            result.killed = true;
            break;
        }
        pollfd ready{output[0], POLLIN, 0};
        // A time-out or an interrupted poll goes back to the deadline check.
        if (poll(&ready, 1, left()) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(output[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the program has closed its standard output
        result.standardOutput.append(buffer, static_cast<std::size_t>(n));
    }
    close(output[0]);
    // The output may close before the process has ended; the wait is bounded too.
    int status = 0;
    // WNOHANG returns 0 while the child still runs, which keeps the deadline in force here.
    while (!result.killed && waitpid(child, &status, WNOHANG) == 0) {
        if (left() <= 0) {
            result.killed = true;
            break;
        }
        usleep(10000);
    }
    if (result.killed) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    } else if (WIFEXITED(status)) {
        // Set only on a normal exit; an end by signal leaves the result's initial value.
        result.exitStatus = WEXITSTATUS(status);
    }
    return result;
}

}  // namespace tasvenko::testing
