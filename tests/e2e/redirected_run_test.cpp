// The real program with standard input and standard output both redirected and
// no terminal at all (a new session has no controlling terminal): keys come
// from the input bytes, and only a failure line may reach standard output.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr int childTimeLimitMs = 20000;

enum class InputKind { file, pipe };

struct RunResult {
    std::optional<int> exitStatus;  // none when it had to be killed or did not exit normally
    std::string standardOutput;
};

// Standard input as a file holding the keys.
int keyFile(const std::string& keys) {
    char path[] = "/tmp/tasvenko-keys-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return -1;
    unlink(path);
    if (write(fd, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) return -1;
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// Standard input as a pipe that already holds the keys and is closed behind them.
int keyPipe(const std::string& keys) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    if (write(ends[1], keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) return -1;
    close(ends[1]);
    return ends[0];
}

RunResult runRedirected(const std::string& keys, InputKind kind) {
    RunResult result;
    const int input = kind == InputKind::file ? keyFile(keys) : keyPipe(keys);
    int output[2];
    if (input < 0 || pipe(output) != 0) {
        ADD_FAILURE() << "cannot set up the standard streams";
        return result;
    }
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        dup2(input, 0);
        dup2(output[1], 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(input);
        close(output[0]);
        close(output[1]);
        close(null);
        execl(TASVENKO_BINARY, TASVENKO_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(input);
    close(output[1]);

    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(childTimeLimitMs);
    bool killed = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            kill(child, SIGKILL);
            killed = true;
            break;
        }
        pollfd ready{output[0], POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(output[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the program has closed its standard output
        result.standardOutput.append(buffer, static_cast<std::size_t>(n));
    }
    close(output[0]);

    // The output may close before the process has ended; the wait is bounded too.
    int status = 0;
    while (!killed && waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            killed = true;
            break;
        }
        usleep(10000);
    }
    if (killed) waitpid(child, &status, 0);
    EXPECT_FALSE(killed) << "the program did not end within " << childTimeLimitMs << " ms";
    if (!killed && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    return result;
}

TEST(RedirectedRun, ExitEntryEndsWithStatusZeroAndNothingOnStandardOutput) {
    for (InputKind kind : {InputKind::file, InputKind::pipe}) {
        SCOPED_TRACE(kind == InputKind::file ? "file" : "pipe");
        const RunResult run = runRedirected("\r10\r", kind);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.standardOutput, "");
    }
}

TEST(RedirectedRun, InputEndingInAnEntryGivesTheFailureLineWithoutAKeyWait) {
    for (InputKind kind : {InputKind::file, InputKind::pipe}) {
        SCOPED_TRACE(kind == InputKind::file ? "file" : "pipe");
        const RunResult run = runRedirected("\r1", kind);
        EXPECT_EQ(run.exitStatus, 255);
        EXPECT_EQ(run.standardOutput,
                  "\r\nInput past end of file in module TASVENKO at address 1A2C:004A\r\n");
    }
}

}  // namespace
