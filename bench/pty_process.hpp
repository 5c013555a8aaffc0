#pragma once
// A program started in an 80x25 pseudo-terminal for the timing measurements:
// bytes typed into the master side, output read back from it with the time it
// arrived, and the resource use of the program when it is reaped.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tasvenko::bench {

inline long long nowNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Reaped {
    int status = 0;
    long maxResidentKiB = 0;
    long minorFaults = 0;
};

class PtyProcess {
  public:
    // Starts `program` with the slave side as its terminal (and standard input
    // and output), in a UTF-8 locale with a 16-colour xterm.
    explicit PtyProcess(const std::string& program) {
        // The child notes the moment it calls execve where the parent sees it.
        void* shared = mmap(nullptr, sizeof(long long), PROT_READ | PROT_WRITE,
                            MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED) {
            std::perror("mmap");
            std::exit(1);
        }
        execTime_ = static_cast<volatile long long*>(shared);
        *execTime_ = 0;
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) {
            std::perror("forkpty");
            std::exit(1);
        }
        if (pid_ == 0) {
            char term[] = "TERM=xterm-256color";
            char lang[] = "LANG=C.UTF-8";
            char all[] = "LC_ALL=C.UTF-8";
            char* environment[] = {term, lang, all, nullptr};
            char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
            *execTime_ = nowNanoseconds();
            execve(program.c_str(), arguments, environment);
            _exit(127);
        }
    }
    PtyProcess(const PtyProcess&) = delete;
    PtyProcess& operator=(const PtyProcess&) = delete;
    ~PtyProcess() {
        if (pid_ > 0) reap(SIGKILL);
        close(master_);
        munmap(const_cast<long long*>(execTime_), sizeof(long long));
    }

    // When the child called execve (CLOCK_MONOTONIC, as nowNanoseconds).
    long long execTime() const { return *execTime_; }

    void type(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
            } else if (errno != EINTR) {
                std::perror("write to the pseudo-terminal");
                std::exit(1);
            }
        }
    }

    // Waits up to `timeoutMs` (-1: for ever) for output and reads what is
    // there; the count of bytes, 0 on time-out or when the program is gone.
    std::size_t readSome(int timeoutMs) {
        pollfd fd{master_, POLLIN, 0};
        int ready = poll(&fd, 1, timeoutMs);
        if (ready <= 0) return 0;
        char buffer[65536];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return 0;
        output.append(buffer, static_cast<std::size_t>(n));
        return static_cast<std::size_t>(n);
    }

    // Reads until nothing has come for `quietMs`; the time the last bytes
    // arrived, or 0 when none did.
    long long readUntilQuiet(int quietMs) {
        long long last = 0;
        while (readSome(quietMs) > 0) last = nowNanoseconds();
        return last;
    }

    // Sends `signal` (0: none, the program ends by itself) and waits for the end.
    Reaped reap(int signal) {
        if (signal != 0) kill(pid_, signal);
        Reaped reaped;
        rusage usage{};
        for (;;) {
            pid_t done = wait4(pid_, &reaped.status, WNOHANG, &usage);
            if (done == pid_) break;
            if (done < 0 && errno != EINTR) break;
            readSome(10);  // keeps the program from blocking on a full terminal
        }
        pid_ = -1;
        reaped.maxResidentKiB = usage.ru_maxrss;
        reaped.minorFaults = usage.ru_minflt;
        return reaped;
    }

    std::string output;

  private:
    pid_t pid_ = -1;
    int master_ = -1;
    volatile long long* execTime_ = nullptr;
};

}  // namespace tasvenko::bench
