/*
 * Starts a program on the slave end of a pseudo-terminal and lets a test drive and watch it from
 * the master end. The constructor forks, and the child execs the program directly or, with job
 * control, through a small parent that sends the pid and then the wait statuses down a pipe. Bytes
 * read from the master are appended to `output`, which the waits search or measure. State changes
 * come in through pollEvents, from that pipe or from wait4. It all happens by polling inside the
 * calls, so output and state stand still between them.
 */
#include "support/pty/pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <stdexcept>

namespace tasvenko::testing {
namespace {

int elapsedSince(std::chrono::steady_clock::time_point start) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count());
}

// The slave side as the child's standard streams, in a session of its own
// whose controlling terminal it is unless told otherwise.
void becomeTerminalsSession(int slave, bool controlling) {
    // A new session starts without a controlling terminal, which TIOCSCTTY needs, so setsid comes
    // first.
    setsid();
    if (controlling) ioctl(slave, TIOCSCTTY, 0);
    for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
    // A slave numbered 0 to 2 is itself one of the standard streams and has to stay open.
    if (slave > 2) close(slave);
}

void redirect(const char* path, int flags, int onto) {
    const int fd = open(path, flags, 0600);
    // The forked copy leaves with _exit, so the test's exit handlers and buffered streams don't
    // run a second time.
    if (fd < 0) _exit(126);
    dup2(fd, onto);
    close(fd);
}

}  // namespace

long long nowNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

PtySession::PtySession(const std::string& program, PtyOptions options)
    : pty_(options.reportedSize ? options.reportedSize->first : options.rows,
           options.reportedSize ? options.reportedSize->second : options.columns) {
    // The child notes the moment it calls execve where the parent sees it.
    void* shared =
        mmap(nullptr, sizeof(long long), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) throw std::runtime_error("mmap failed");
    // Volatile, because another process writes the value; 0 means that execve has not been reached
    // yet.
    execTime_ = static_cast<volatile long long*>(shared);
    *execTime_ = 0;
    // Set before the fork, so that the program finds these settings from its first instruction on.
    if (options.eraseCharacter || options.plainQuitAndSuspendKeys) {
        termios settings = pty_.settings();
        if (options.eraseCharacter) settings.c_cc[VERASE] = *options.eraseCharacter;
        if (options.plainQuitAndSuspendKeys) {
            settings.c_cc[VQUIT] = _POSIX_VDISABLE;
            settings.c_cc[VSUSP] = _POSIX_VDISABLE;
        }
        tcsetattr(pty_.slave, TCSANOW, &settings);
    }
    // The settings the program will find, read before it can change them.
    initialSettings_ = pty_.settings();

    int report[2] = {-1, -1};
    if (options.jobControl && pipe(report) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(pty_.master);
        becomeTerminalsSession(pty_.slave, !options.withoutControllingTerminal);
        // runProgram does not return, so the lines after it are reached with job control only.
        if (!options.jobControl) runProgram(program, options);
        close(report[0]);
        runJobParent(program, options, report[1]);
    }
    // While this process held the slave open, reading the master could not tell that the program's
    // side had closed it.
    pty_.closeSlave();
    if (options.jobControl) {
        // With the writing end closed here, the pipe reaches its end when the job parent dies, and
        // readReport returns false instead of waiting on.
        close(report[1]);
        report_ = report[0];
        jobParent_ = child;
        // The first int in the pipe is the pid. It must be taken out here, or pollEvents would
        // read it as a wait status.
        int programPid = 0;
        if (!readReport(programPid, 10000)) throw std::runtime_error("no program started");
        pid_ = programPid;
    } else {
        pid_ = child;
    }
}

PtySession::~PtySession() {
    if (!exited_) kill(pid_, SIGKILL);
    if (jobParent_ > 0) {
        int status = 0;
        if (exited_) {
            waitpid(jobParent_, &status, 0);
        } else {
            kill(pid_, SIGCONT);
            // Waits at most about 5 s (500 times 10 ms) for the job parent, which exits once it
            // has reaped the program and reported that.
            for (int tries = 0; tries < 500; ++tries) {
                if (waitpid(jobParent_, &status, WNOHANG) == jobParent_) break;
                usleep(10000);
            }
        }
        // Closed only after the wait, since the job parent still writes the last status and would
        // get SIGPIPE without a reader.
        close(report_);
    } else if (!exited_) {
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    munmap(const_cast<long long*>(execTime_), sizeof(long long));
}

void PtySession::type(std::string_view bytes) {
    const auto keepCollecting = [](void* self) { static_cast<PtySession*>(self)->collect(); };
    pty_.type(bytes, keepCollecting, this);
}

std::string PtySession::waitQuiet(int quietMs, int maxMs) {
    std::string arrived;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const int elapsed = elapsedSince(start);
        if (elapsed >= maxMs) break;
        // The wait is cut to the time left: with 150 and 10000, at 9900 ms it polls for 100 ms
        // only.
        if (!pollFor(POLLIN, std::min(quietMs, maxMs - elapsed))) break;
        std::string chunk = collect();
        if (chunk.empty()) break;  // hung up
        arrived += chunk;
    }
    return arrived;
}

std::string PtySession::waitResponse(int quietMs, int maxMs) {
    const auto start = std::chrono::steady_clock::now();
    std::string arrived;
    while (arrived.empty() && elapsedSince(start) < maxMs) {
        if (pollFor(POLLIN, 50)) {
            arrived = collect();
            if (arrived.empty()) return arrived;  // hung up
        }
    }
    // The quiet phase gets what the first phase left: after 4000 of 10000 ms, 6000 remain.
    return arrived + waitQuiet(quietMs, std::max(0, maxMs - elapsedSince(start)));
}

bool PtySession::waitFor(std::string_view needle, int maxMs, std::size_t from) {
    const auto start = std::chrono::steady_clock::now();
    // Searches the collected output again on each pass, so a needle split over two reads is found,
    // and one that came earlier needs no wait.
    while (output.find(needle, from) == std::string::npos) {
        if (elapsedSince(start) > maxMs) return false;
        if (pollFor(POLLIN, 50)) {
            // An empty read alone may just mean a closed terminal; the wait is given up early only
            // when the program has ended too.
            if (collect().empty() && !alive()) return false;
        }
    }
    return true;
}

bool PtySession::waitForMore(std::size_t from, int maxMs) {
    const auto start = std::chrono::steady_clock::now();
    while (output.size() <= from) {
        if (elapsedSince(start) > maxMs) return false;
        if (pollFor(POLLIN, 10)) {
            if (collect().empty() && !alive()) return false;
        }
    }
    return true;
}

std::size_t PtySession::readSome(int timeoutMs) {
    if (!pollFor(POLLIN, timeoutMs)) return 0;
    char buffer[65536];
    const ssize_t n = read(pty_.master, buffer, sizeof buffer);
    if (n <= 0) return 0;
    output.append(buffer, static_cast<std::size_t>(n));
    return static_cast<std::size_t>(n);
}

// The time is taken after each successful read, so the silence that ends the loop is not part of
// it.
long long PtySession::readUntilQuiet(int quietMs) {
    long long last = 0;
    while (readSome(quietMs) > 0) last = nowNanoseconds();
    return last;
}

std::optional<int> PtySession::waitExit(int maxMs) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        // Reading comes before the check on each pass, so a program blocked on a full terminal can
        // go on and end.
        collect();
        if (alive()) {
            if (elapsedSince(start) > maxMs) return std::nullopt;
            pollFor(POLLIN, 20);
            continue;
        }
        // What the program wrote last may reach the terminal after its
        // process has gone (Wine's console relays it from a process of its
        // own): read on until every writer has closed the terminal, or no
        // more comes for a moment.
        waitQuiet(150, 2000);
        return exitStatus_;
    }
}

bool PtySession::waitExitUnread(int maxMs) {
    const auto start = std::chrono::steady_clock::now();
    while (alive()) {
        if (elapsedSince(start) > maxMs) return false;
        // With no descriptors, poll is a plain 10 ms sleep.
        poll(nullptr, 0, 10);
    }
    return true;
}

Reaped PtySession::reap(int signal) {
    // A pid already reaped may belong to another process by now, so it gets no signal.
    if (signal != 0 && !exited_) kill(pid_, signal);
    while (alive()) readSome(10);  // keeps the program from blocking on a full terminal
    return reaped_;
}

long PtySession::peakResidentKiB() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // For a line such as "VmHWM:    1234 kB", substr(6) drops the label, and stol skips the
        // blanks and stops before the unit, giving 1234.
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// Takes in pending state changes first; a stopped program still counts as alive.
bool PtySession::alive() {
    pollEvents();
    return !exited_;
}

void PtySession::sendSignal(int signal) {
    kill(pid_, signal);
}

termios PtySession::terminalSettings() const {
    termios settings{};
    // Asked through the master, as the constructor closed this process's slave descriptor.
    tcgetattr(pty_.master, &settings);
    return settings;
}

void PtySession::runProgram(const std::string& program, const PtyOptions& options) {
    // An ignored signal stays ignored across execve.
    if (options.ignoreHangUp) signal(SIGHUP, SIG_IGN);
    if (options.standardInputFile) redirect(options.standardInputFile->c_str(), O_RDONLY, 0);
    if (options.standardOutputFile) {
        redirect(options.standardOutputFile->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 1);
    }
    if (options.standardInputTerminal) dup2(*options.standardInputTerminal, 0);
    if (options.standardOutputTerminal) dup2(*options.standardOutputTerminal, 1);
    if (options.standardOutputClosedPipe) {
        int ends[2];
        if (pipe(ends) != 0) _exit(126);
        close(ends[0]);
        dup2(ends[1], 1);
        close(ends[1]);
    }
    // The pointers refer to strings in `options` and `program`, which live until execve copies
    // them.
    std::vector<char*> environment;
    for (const auto& entry : options.environment) {
        environment.push_back(const_cast<char*>(entry.c_str()));
    }
    environment.push_back(nullptr);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const auto& argument : options.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // No test wants a core file, the ones that crash the program least of all.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    for (const auto& [resource, value] : options.resourceLimits) {
        if (resource == RLIMIT_NOFILE) {
            // Lowering the limit leaves open descriptors open, so they are closed by hand: a value
            // of 16 closes 3 to 15.
            for (int fd = 3; fd < value; ++fd) close(fd);
        }
        const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
        if (setrlimit(resource, &limit) != 0) _exit(126);
    }
    for (int fd : options.closedDescriptors) close(fd);
    *execTime_ = nowNanoseconds();
    execve(program.c_str(), argv.data(), environment.data());
    // Reached only when execve failed; 126 stands for a failed preparation before it.
    _exit(127);
}

// The session leader: starts the program in a foreground process group of its
// own and reports its pid, then every wait status, through `report`.
void PtySession::runJobParent(const std::string& program, const PtyOptions& options, int report) {
    const pid_t job = fork();
    if (job < 0) _exit(125);
    if (job == 0) {
        close(report);
        setpgid(0, 0);
        // Changing the foreground group from a background group raises SIGTTOU, which would stop
        // the process here. The default is put back afterwards because the program would inherit
        // the ignoring.
        signal(SIGTTOU, SIG_IGN);
        tcsetpgrp(STDIN_FILENO, getpid());
        signal(SIGTTOU, SIG_DFL);
        runProgram(program, options);
    }
    // Parent and child both set the group, so it exists whichever of them runs first.
    setpgid(job, job);
    int pid = job;
    if (write(report, &pid, sizeof pid) != sizeof pid) _exit(125);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(job, &status, WUNTRACED | WCONTINUED);
        if (done < 0) {
            if (errno == EINTR) continue;
            _exit(125);
        }
        if (write(report, &status, sizeof status) != sizeof status) _exit(125);
        if (WIFEXITED(status) || WIFSIGNALED(status)) _exit(0);
    }
}

bool PtySession::readReport(int& value, int maxMs) {
    pollfd fd{report_, POLLIN, 0};
    if (poll(&fd, 1, maxMs) <= 0) return false;
    return read(report_, &value, sizeof value) == sizeof value;
}

// Takes in every state change that has happened so far.
void PtySession::pollEvents() {
    // Once the end is recorded there is nothing left to wait for, and the stored status stays as
    // it is.
    if (exited_) return;
    for (;;) {
        int status = 0;
        if (jobParent_ > 0) {
            if (!readReport(status, 0)) return;
        } else {
            rusage usage{};
            if (wait4(pid_, &status, WNOHANG | WUNTRACED | WCONTINUED, &usage) != pid_) return;
            // Filled only without job control; otherwise the program is not this process's child
            // and the count stays 0.
            reaped_.minorFaults = usage.ru_minflt;
        }
        if (WIFSTOPPED(status)) {
            states_.push_back(stoppedState);
        } else if (WIFCONTINUED(status)) {
            states_.push_back(continuedState);
        } else {
            exited_ = true;
            exitStatus_ = status;
            reaped_.status = status;
            return;
        }
    }
}

bool PtySession::waitState(int maxMs, int state) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        pollEvents();
        auto found = std::find(states_.begin(), states_.end(), state);
        if (found != states_.end()) {
            // Drops the match and all before it: from stopped, continued, stopped, a wait for
            // continued leaves the last stopped for the next call.
            states_.erase(states_.begin(), found + 1);
            return true;
        }
        // Checked after the search, so a stop reported just before the end is still found.
        if (exited_ || elapsedSince(start) > maxMs) return false;
        if (pollFor(POLLIN, 20)) collect();
    }
}

bool PtySession::pollFor(short events, int timeoutMs) {
    if (pty_.master < 0) {
        // After hangUp there is no master to poll; sleeping the time-out keeps the callers' loops
        // from spinning.
        poll(nullptr, 0, timeoutMs);
        return false;
    }
    pollfd fd{pty_.master, events, 0};
    // A hang-up also counts as ready, so callers must expect to read nothing.
    return poll(&fd, 1, timeoutMs) > 0;
}

std::string PtySession::collect() {
    std::string chunk;
    if (pty_.master < 0) return chunk;
    char buffer[65536];
    // Ends because the master is non-blocking: read fails once the terminal is drained.
    for (;;) {
        const ssize_t n = read(pty_.master, buffer, sizeof buffer);
        if (n <= 0) break;  // EAGAIN, EIO after the program closed the terminal, or EOF
        chunk.append(buffer, static_cast<std::size_t>(n));
    }
    output += chunk;
    return chunk;
}

}  // namespace tasvenko::testing
