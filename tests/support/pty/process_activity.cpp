/*
 * Polls another process through its files under /proc. A wait ends well only when the counts meet
 * the caller's condition and the state read after them is sleeping. The two narrower waits supply
 * just that condition, comparing fresh counts with an earlier reading, which has to be taken
 * before the input or signal is sent, or the response may already be in it.
 */
#include "support/pty/process_activity.hpp"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace tasvenko::testing {
namespace {

// A file that cannot be opened gives "", which stateOf turns into '?' and activityOf into no
// result.
std::string procFile(pid_t process, const char* name) {
    std::ifstream file("/proc/" + std::to_string(process) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The state letter of /proc/PID/stat: after the command's name, which is in
// parentheses and may itself hold spaces and parentheses.
char stateOf(pid_t process) {
    const std::string stat = procFile(process, "stat");
    const std::size_t close = stat.rfind(')');
    // In "7 (a) b) S 1" the last parenthesis is the one before " S", and the letter stands two
    // places after it.
    return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

}  // namespace

std::optional<ProcessActivity> activityOf(pid_t process) {
    std::istringstream io(procFile(process, "io"));
    ProcessActivity activity;
    int found = 0;
    std::string name;
    long long value = 0;
    while (io >> name >> value) {
        if (name == "rchar:") activity.bytesRead = value, ++found;
        if (name == "syscr:") activity.readCalls = value, ++found;
        if (name == "wchar:") activity.bytesWritten = value, ++found;
        if (name == "syscw:") activity.writeCalls = value, ++found;
    }
    // Other names in the file are passed over, but a reading that lacks one of the four is
    // refused.
    if (found != 4) return std::nullopt;
    return activity;
}

bool waitUntilAsleepWith(pid_t process, const std::function<bool(const ProcessActivity&)>& reached,
                         int maxMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (std::chrono::steady_clock::now() < end) {
        // The state is read after the counts, so that a sleep seen came
        // after what they count.
        const std::optional<ProcessActivity> activity = activityOf(process);
        if (!activity) return false;
        if (reached(*activity) && stateOf(process) == 'S') return true;
        std::this_thread::yield();
    }
    return false;
}

bool waitUntilRead(pid_t process, const ProcessActivity& since, long long bytes, int maxMs) {
    return waitUntilAsleepWith(
        process,
        [&](const ProcessActivity& now) { return now.bytesRead - since.bytesRead >= bytes; },
        maxMs);
}

bool waitUntilAnswered(pid_t process, const ProcessActivity& since, int maxMs) {
    return waitUntilAsleepWith(
        process, [&](const ProcessActivity& now) { return now.readCalls > since.readCalls; },
        maxMs);
}

}  // namespace tasvenko::testing
