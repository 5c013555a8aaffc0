#pragma once
// What the kernel counts of another process's reads and writes (Linux's
// /proc/PID/io) and whether it sleeps: a test waits on these to know that the
// program has taken what was typed, or answered a signal, and waits again,
// instead of guessing how long that takes.

#include <sys/types.h>

#include <functional>
#include <optional>

namespace tasvenko::testing {

struct ProcessActivity {
    long long bytesRead = 0;  // by read calls on any descriptor
    long long readCalls = 0;
    long long bytesWritten = 0;  // by write calls on any descriptor
    long long writeCalls = 0;
};

// Empty when the system does not tell, or the process is gone.
std::optional<ProcessActivity> activityOf(pid_t process);

// Waits until the process sleeps (it waits for something) with `reached`
// true of its counts; false when that does not happen within `maxMs`.
bool waitUntilAsleepWith(pid_t process, const std::function<bool(const ProcessActivity&)>& reached,
                         int maxMs = 10000);

// Waits until the process has read at least `bytes` more than `since` and
// sleeps again.
bool waitUntilRead(pid_t process, const ProcessActivity& since, long long bytes, int maxMs = 10000);

// Waits until the process has made a read call since `since` and sleeps
// again: how a program that takes its signals from a pipe has answered one.
bool waitUntilAnswered(pid_t process, const ProcessActivity& since, int maxMs = 10000);

}  // namespace tasvenko::testing
