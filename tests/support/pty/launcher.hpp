#pragma once
// How the end-to-end suite starts the program it tests: the native program in
// the pseudo-terminal, the Windows program under Wine there, or the program
// built for another CPU under qemu-user. Each launcher says what its
// program cannot show, and the checks that need it are skipped by name
// (SKIP_UNLESS_SHOWN) with the launcher's reason.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/pty/terminal_run.hpp"
#include "support/pty/unseen_run.hpp"

namespace tasvenko::testing {

// What a check of the suite needs to see beyond cells, colours and the cursor.
enum class Shown {
    bell,
    cursorShape,
    resizeDuringTheRun,        // a window size change while the program runs
    signalsFromOutside,        // signals sent to the program and how it ends by one
    jobControl,                // a stop signal, the shell's job control
    terminalKeyBytes,          // the program's own reading of the terminal's key bytes
    allStandardStreamsClosed,  // started with standard input, output and error closed
    programOutput,             // the bytes the program itself sends to its terminal
    environmentOfTheRun,       // TERM, COLORTERM, the locale and the sanitizers' options
    realTimeSignals,           // SIGRTMIN to SIGRTMAX, sent from outside or raised again
    controlBytesAsKeys,        // Ctrl-Z, Ctrl-S, Ctrl-Q, Ctrl-V, Ctrl-O, Ctrl-\ typed as keys
    abortFromOutside,          // a SIGABRT sent to the program from outside
};

std::string_view nameOf(Shown what);

struct Shortfall {
    Shown what;
    std::string reason;
};

class Launcher {
  public:
    virtual ~Launcher() = default;
    virtual std::string name() const = 0;
    // Empty when the launcher can start its program; otherwise one line that
    // says what to build or install.
    virtual std::string missing() const = 0;
    // What runs in the pseudo-terminal, and the options it runs with.
    virtual std::string program() const = 0;
    virtual PtyOptions prepared(PtyOptions options) const = 0;
    // The program without any terminal (support/pty/unseen_run.hpp).
    virtual UnseenRun runUnseen(std::string_view keys, InputKind input) const = 0;
    // Ctrl-C as the user's keyboard gives it to the program.
    virtual void pressCtrlC(PtySession& session) const;
    virtual const std::vector<Shortfall>& shortfalls() const = 0;

    // The reason `what` cannot be shown, or none when it can.
    std::optional<std::string> cannotShow(Shown what) const;
};

// The launcher this run of the suite uses; `useLauncher` picks it by name
// (launcherNames) and is false for an unknown name.
const Launcher& launcher();
bool useLauncher(std::string_view name);
// The names of every launcher, separated by commas.
std::string launcherNames();

// The program as the current launcher starts it in the pseudo-terminal.
class LaunchedRun : public TerminalRun {
  public:
    explicit LaunchedRun(PtyOptions options = {}, bool awaitRawMode = true);

    // The terminal shows the frame: cells, colours, the cursor's place and
    // visibility, and its shape where the launcher can show it.
    bool waitForFrame(const TextScreen& frame, int limitMs = responseLimitMs);
    std::string missing(const TextScreen& frame) const;
    void pressCtrlC() { launcher().pressCtrlC(session); }

    static std::string missingIn(const VtermScreen& screen, const TextScreen& frame);
};

}  // namespace tasvenko::testing

// Skips the rest of the test when the launcher cannot show `what`.
#define SKIP_UNLESS_SHOWN(what)                                                  \
    if (const auto shortfall = ::tasvenko::testing::launcher().cannotShow(what)) \
    GTEST_SKIP() << ::tasvenko::testing::nameOf(what) << ": " << *shortfall
