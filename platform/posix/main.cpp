// The program on a POSIX terminal: the platform read once and built into a
// console, the program run on it, the terminal given back.
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string_view>
#include <system_error>

#include "console/text/program_stop.hpp"
#include "platform/posix/posix_platform.hpp"
#include "platform/posix/stack_limit.hpp"
#include "platform/posix/standard_streams.hpp"
#include "shell/run_program.hpp"

namespace {

void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written > 0) {
            text.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno != EINTR) {
            return;
        }
    }
}

}  // namespace

int main() {
    // First, before the stack is used deeply or anything is opened.
    if (const auto refusal = tasvenko::stackLimitRefusal(tasvenko::currentStackLimit())) {
        writeAll(STDERR_FILENO, *refusal + "\n");
        return tasvenko::cannotStartStatus;
    }
    if (!tasvenko::openClosedStandardStreams()) return tasvenko::cannotStartStatus;
    try {
        tasvenko::PosixPlatform platform;
        const int status = tasvenko::runProgram(platform.console());
        platform.finish();
        return status;
    } catch (const std::system_error& error) {
        // Thrown only at the start, before the terminal is taken over: the
        // signal pipe could not be made (no descriptors left, say).
        writeAll(STDERR_FILENO, "tasvenko: cannot start: ");
        writeAll(STDERR_FILENO, error.what());
        writeAll(STDERR_FILENO, "\n");
        return tasvenko::cannotStartStatus;
    } catch (const std::bad_alloc&) {
        // Out of memory outside the main loop: while the platform was built,
        // or for the last frame. The terminal is given back by now, so the
        // stop's line goes out as plain text.
        writeAll(STDOUT_FILENO, tasvenko::failureLine(tasvenko::failure::outOfMemory, {}).text());
        return tasvenko::errorExitStatus;
    }
}
