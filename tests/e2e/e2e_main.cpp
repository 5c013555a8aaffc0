// The end-to-end suite's own main: --launcher=NAME picks the launcher (native
// unless named), a launcher that cannot start its program fails the run with
// one line saying what is missing, and the run ends with the list of the
// checks the launcher skipped and why.

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "support/pty/launcher.hpp"

namespace {

class SkipReport : public ::testing::EmptyTestEventListener {
  public:
    void OnTestEnd(const ::testing::TestInfo& test) override {
        const ::testing::TestResult& result = *test.result();
        if (!result.Skipped()) return;
        std::string reason;
        for (int i = 0; i < result.total_part_count(); ++i) {
            if (result.GetTestPartResult(i).skipped())
                reason = result.GetTestPartResult(i).message();
        }
        skipped_.push_back(std::string(test.test_suite_name()) + "." + test.name() + ": " + reason);
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override {
        if (skipped_.empty()) return;
        std::cout << "The " << tasvenko::testing::launcher().name() << " launcher skipped "
                  << skipped_.size() << " checks:\n";
        for (const std::string& line : skipped_) std::cout << "  " << line << "\n";
    }

  private:
    std::vector<std::string> skipped_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    constexpr const char* flag = "--launcher=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) != 0) continue;
        if (!tasvenko::testing::useLauncher(argv[i] + std::strlen(flag))) {
            std::cerr << "unknown launcher " << argv[i] + std::strlen(flag)
                      << " (the launchers: " << tasvenko::testing::launcherNames() << ")\n";
            return 2;
        }
    }
    if (!GTEST_FLAG_GET(list_tests)) {
        const std::string missing = tasvenko::testing::launcher().missing();
        if (!missing.empty()) {
            std::cerr << missing << "\n";
            return 1;
        }
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new SkipReport);
    return RUN_ALL_TESTS();
}
