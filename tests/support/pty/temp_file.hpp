#pragma once
// A file of its own for one test, removed when the test is done with it, also
// when the test fails early.

#include <string>
#include <string_view>

namespace tasvenko::testing {

class TempFile {
  public:
    explicit TempFile(std::string_view contents = {});
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }
    std::string contents() const;
    // A new descriptor on the file, for reading from its start.
    int openForReading() const;

  private:
    std::string path_;
};

}  // namespace tasvenko::testing
