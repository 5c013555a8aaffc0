#pragma once
// The real program run without any terminal, as from cron or a service: a new
// session (no controlling terminal), standard input from a file or a pipe that
// holds the keys, standard output into a pipe that the test reads, standard
// error to /dev/null. A program that does not end within the limit is killed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tasvenko::testing {

// Standard input: a file or a pipe holding the keys, or closed (`prog <&-`).
enum class InputKind { file, pipe, closed };

struct UnseenRun {
    std::optional<int> exitStatus;  // none when it was killed or ended by a signal
    std::string standardOutput;
    bool killed = false;
};

// `arguments` follow the program's name.
UnseenRun runWithoutTerminal(const std::string& program, std::string_view keys,
                             InputKind input = InputKind::file, int limitMs = 20000,
                             const std::vector<std::string>& arguments = {});

}  // namespace tasvenko::testing
