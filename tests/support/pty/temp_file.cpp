/*
 * Makes a uniquely named file in TMPDIR, or in /tmp when that is unset or empty, fills it with the
 * given bytes, and afterwards reaches it through its path until the destructor removes it.
 */
#include "support/pty/temp_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace tasvenko::testing {

TempFile::TempFile(std::string_view contents) {
    const char* directory = std::getenv("TMPDIR");
    std::string pattern =
        std::string(directory && *directory ? directory : "/tmp") + "/tasvenko-test-XXXXXX";
    // mkstemp writes the chosen name over the X's, so it needs a writable copy ending in a null
    // byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) throw std::runtime_error("cannot make a temporary file");
    path_ = name.data();
    std::size_t written = 0;
    // One write may take only part of the bytes, so each pass resumes at the first unwritten one;
    // empty contents skip the loop.
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("cannot write " + path_);
        }
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

TempFile::~TempFile() {
    std::remove(path_.c_str());
}

std::string TempFile::contents() const {
    std::ifstream file(path_, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

int TempFile::openForReading() const {
    return ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
}

}  // namespace tasvenko::testing
