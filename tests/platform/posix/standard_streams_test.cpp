#include "platform/posix/standard_streams.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace tasvenko {
namespace {

bool isNullDevice(int fd) {
    struct stat device = {};
    struct stat null = {};
    return ::fstat(fd, &device) == 0 && ::stat("/dev/null", &null) == 0 &&
           S_ISCHR(device.st_mode) && device.st_rdev == null.st_rdev;
}

// In a child, so that the test program keeps its own streams: closes `closed`,
// opens the closed ones, and exits 0 when each stream is as it should be (the
// closed ones on /dev/null, readable for input and writable for output, the
// others untouched) and the next descriptor opened is no standard stream.
int checkInChild(const std::vector<int>& closed) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int original[3] = {::dup(0), ::dup(1), ::dup(2)};
        for (int fd : closed) ::close(fd);
        if (!openClosedStandardStreams()) ::_exit(10);
        for (int fd = 0; fd <= 2; ++fd) {
            const bool wasClosed = std::find(closed.begin(), closed.end(), fd) != closed.end();
            const int access = ::fcntl(fd, F_GETFL) & O_ACCMODE;
            if (wasClosed && !isNullDevice(fd)) ::_exit(11 + fd);
            if (wasClosed && access != (fd == 0 ? O_RDONLY : O_WRONLY)) ::_exit(14 + fd);
            struct stat before = {};
            struct stat now = {};
            ::fstat(original[fd], &before);
            ::fstat(fd, &now);
            if (!wasClosed && (before.st_ino != now.st_ino || before.st_dev != now.st_dev)) {
                ::_exit(17 + fd);
            }
        }
        const int next = ::open("/dev/null", O_RDONLY);
        ::_exit(next > 2 ? 0 : 20);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StandardStreams, ClosedOnesAreOpenedOnDevNullAndOpenOnesAreLeftAlone) {
    const std::vector<std::vector<int>> cases = {{}, {0}, {1}, {2}, {0, 2}, {1, 2}, {0, 1, 2}};
    for (const auto& closed : cases) {
        SCOPED_TRACE(::testing::PrintToString(closed));
        EXPECT_EQ(0, checkInChild(closed));
    }
}

}  // namespace
}  // namespace tasvenko
