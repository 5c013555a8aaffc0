#include "support/pty/launcher.hpp"

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace tasvenko::testing {
namespace {

std::string environmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool isFile(const std::string& path) {
    return access(path.c_str(), R_OK) == 0;
}

// The major version a command's first line tells in the scanf `format`
// ("wine-%d"), 0 if it tells none.
int majorVersion(const std::string& command, const char* format) {
    FILE* output = popen((command + " 2>/dev/null").c_str(), "r");
    if (output == nullptr) return 0;
    int major = 0;
    if (std::fscanf(output, format, &major) != 1) major = 0;
    pclose(output);
    return major;
}

// A launcher's shortfalls with one more, which a later release of its tool has.
std::vector<Shortfall> withOneMore(std::vector<Shortfall> shortfalls, Shortfall more) {
    shortfalls.push_back(std::move(more));
    return shortfalls;
}

// The first `command` on PATH, or "" when there is none.
std::string onPath(const std::string& command) {
    const std::string path = environmentVariable("PATH");
    for (std::size_t from = 0; from <= path.size();) {
        std::size_t end = path.find(':', from);
        if (end == std::string::npos) end = path.size();
        const std::string candidate = path.substr(from, end - from) + "/" + command;
        if (end > from && access(candidate.c_str(), X_OK) == 0) return candidate;
        from = end + 1;
    }
    return "";
}

class NativeLauncher : public Launcher {
  public:
    std::string name() const override { return "native"; }
    std::string missing() const override { return ""; }
    std::string program() const override { return builtProgram(); }
    PtyOptions prepared(PtyOptions options) const override { return options; }
    UnseenRun runUnseen(std::string_view keys, InputKind input) const override {
        return runWithoutTerminal(builtProgram(), keys, input);
    }
    const std::vector<Shortfall>& shortfalls() const override {
        static const std::vector<Shortfall> none;
        return none;
    }
};

// Wine's console draws on the terminal it was started from and turns the
// terminal's key bytes into console key events, so libvterm reads back what a
// person at the console sees and the keys go through the program's key-event
// mapping; it knows Home and End only as ESC [ H and ESC [ F, the forms the
// key scripts send. Its prefix is the build's own, with Wine's messages off
// and nothing that could prompt (no display, no Mono, no Gecko).
class WineLauncher : public Launcher {
  public:
    std::string name() const override { return "wine"; }
    std::string missing() const override {
        if (onPath("wine").empty()) {
            return "wine not found on PATH: install it with tools/ensure-packages wine";
        }
        if (!isFile(windowsProgram())) {
            return "no Windows program at " + windowsProgram() +
                   ": build it with cmake --build build-windows, or name it in "
                   "TASVENKO_WINDOWS_PROGRAM";
        }
        return "";
    }
    std::string program() const override { return onPath("wine"); }
    PtyOptions prepared(PtyOptions options) const override {
        options.arguments.insert(options.arguments.begin(), windowsProgram());
        for (std::string variable : {"WINEPREFIX=" TASVENKO_WINE_PREFIX, "WINEDEBUG=-all",
                                     "WINEDLLOVERRIDES=mscoree,mshtml="}) {
            options.environment.push_back(variable);
        }
        options.environment.push_back("PATH=" + environmentVariable("PATH"));
        options.environment.push_back("HOME=" + environmentVariable("HOME"));
        // Wine leaves the terminal's signal characters on: Ctrl-\ and Ctrl-Z
        // would quit or stop it rather than reach the console as keys.
        options.plainQuitAndSuspendKeys = true;
        return options;
    }
    UnseenRun runUnseen(std::string_view keys, InputKind input) const override {
        return runWithoutTerminal(TASVENKO_RUN_UNDER_WINE, keys, input, 20000,
                                  {TASVENKO_WINE_PREFIX, windowsProgram()});
    }
    // Wine 8 makes the console's control signal of a typed Ctrl-C (the
    // terminal throwing away the keys typed before it that Wine has not read
    // yet), and Wine 10 drops a typed Ctrl-C while processed input is off; the
    // signal is what Ctrl-Break always gives on Windows, and the program's
    // control handler turns it back into the key.
    void pressCtrlC(PtySession& session) const override { session.sendSignal(SIGINT); }
    const std::vector<Shortfall>& shortfalls() const override {
        static const std::vector<Shortfall> wine = {
            {Shown::bell, "Wine's console passes no bell to the terminal"},
            {Shown::cursorShape,
             "Wine's console keeps only the cursor's place and visibility on a terminal"},
            {Shown::resizeDuringTheRun, "Wine's console reads the window size once, at the start"},
            {Shown::signalsFromOutside,
             "Wine turns SIGINT into a control signal and ends on the others itself"},
            {Shown::jobControl, "Wine's console does not stop and continue as a job"},
            {Shown::terminalKeyBytes,
             "Wine's console turns the terminal's bytes into key events by its own rules: no "
             "erase character, no escape sequence split across writes, its own pace through a "
             "paste"},
            {Shown::allStandardStreamsClosed,
             "Wine does not start the program with all three standard streams closed"},
            {Shown::programOutput,
             "Wine's console sets the terminal up and writes its own sequences"},
            {Shown::environmentOfTheRun,
             "Wine's console draws by its own rules whatever TERM, COLORTERM and the locale say"},
            {Shown::realTimeSignals, "a Windows program has no POSIX signals: Wine takes them"},
        };
        static const std::vector<Shortfall> wineFrom10 = withOneMore(
            wine, {Shown::controlBytesAsKeys,
                   "Wine 10's console makes a break of one of the control bytes it reads"});
        return wineMajorVersion() >= 10 ? wineFrom10 : wine;
    }

  private:
    static int wineMajorVersion() {
        static const int major = majorVersion("wine --version", "wine-%d");
        return major;
    }

    static std::string windowsProgram() {
        const std::string named = environmentVariable("TASVENKO_WINDOWS_PROGRAM");
        return named.empty() ? std::string(TASVENKO_SOURCE_DIR "/build-windows/tasvenko.exe")
                             : named;
    }
};

// The POSIX program built for another CPU (a cpu-NAME preset, linked
// statically) under qemu-user, which passes the terminal, the environment and
// the signals through to it: only the real-time signals come out otherwise.
class QemuLauncher : public Launcher {
  public:
    // `cpu` as the cpu-NAME presets name it, `qemu` the emulator of its programs.
    QemuLauncher(std::string cpu, std::string qemu)
        : cpu_(std::move(cpu)), qemu_(std::move(qemu)) {}

    std::string name() const override { return qemu_; }
    std::string missing() const override {
        if (onPath(qemu_).empty()) {
            return qemu_ + " not found on PATH: install it with tools/ensure-packages qemu-user";
        }
        if (!isFile(foreignProgram())) {
            return "no " + cpu_ + " program at " + foreignProgram() + ": build it with cmake " +
                   "--workflow --preset cpu-" + cpu_ + ", or name it in " + setting();
        }
        return "";
    }
    std::string program() const override { return onPath(qemu_); }
    PtyOptions prepared(PtyOptions options) const override {
        options.arguments.insert(options.arguments.begin(), foreignProgram());
        return options;
    }
    UnseenRun runUnseen(std::string_view keys, InputKind input) const override {
        return runWithoutTerminal(program(), keys, input, 20000, {foreignProgram()});
    }
    const std::vector<Shortfall>& shortfalls() const override {
        static const std::vector<Shortfall> qemu = {
            {Shown::realTimeSignals,
             "qemu-user 7.2 runs no handler for SIGRTMAX-1 or SIGRTMAX that the program raises, "
             "dies itself on a SIGRTMIN sent to it and renumbers signals 62 to 64 on the way in"},
        };
        // Seen with Debian 13's qemu 10, not with Debian 12's 7.2.
        static const std::vector<Shortfall> qemuAfter7 = withOneMore(
            qemu, {Shown::abortFromOutside,
                   "qemu-user after 7.2 ends itself on a SIGABRT sent to it, running no "
                   "handler of the program"});
        return qemuMajorVersion() > 7 ? qemuAfter7 : qemu;
    }

  private:
    // Asked of the emulator once, the first time a test wants it.
    int qemuMajorVersion() const {
        if (qemuMajor_ < 0) qemuMajor_ = majorVersion(qemu_ + " --version", "%*s version %d");
        return qemuMajor_;
    }

    // TASVENKO_AARCH64_PROGRAM and the like.
    std::string setting() const {
        std::string name = "TASVENKO_";
        for (char c : cpu_) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name + "_PROGRAM";
    }
    std::string foreignProgram() const {
        const std::string named = environmentVariable(setting().c_str());
        return named.empty() ? TASVENKO_SOURCE_DIR "/build-cpu-" + cpu_ + "/tasvenko" : named;
    }

    std::string cpu_;
    std::string qemu_;
    mutable int qemuMajor_ = -1;
};

const std::vector<const Launcher*>& launchers() {
    static const NativeLauncher native;
    static const WineLauncher wine;
    static const QemuLauncher aarch64("aarch64", "qemu-aarch64");
    static const QemuLauncher s390x("s390x", "qemu-s390x");
    static const std::vector<const Launcher*> all = {&native, &wine, &aarch64, &s390x};
    return all;
}

const Launcher*& current() {
    static const Launcher* chosen = launchers().front();
    return chosen;
}

}  // namespace

std::string_view nameOf(Shown what) {
    switch (what) {
        case Shown::bell: return "bell";
        case Shown::cursorShape: return "cursor shape";
        case Shown::resizeDuringTheRun: return "resize during the run";
        case Shown::signalsFromOutside: return "signals from outside";
        case Shown::jobControl: return "job control";
        case Shown::terminalKeyBytes: return "terminal key bytes";
        case Shown::allStandardStreamsClosed: return "all standard streams closed";
        case Shown::programOutput: return "program output";
        case Shown::environmentOfTheRun: return "environment of the run";
        case Shown::realTimeSignals: return "real-time signals";
        case Shown::controlBytesAsKeys: return "control bytes as keys";
        case Shown::abortFromOutside: return "SIGABRT from outside";
    }
    return "?";
}

void Launcher::pressCtrlC(PtySession& session) const {
    session.type("\x03");
}

std::optional<std::string> Launcher::cannotShow(Shown what) const {
    for (const Shortfall& shortfall : shortfalls()) {
        if (shortfall.what == what) return shortfall.reason;
    }
    return std::nullopt;
}

const Launcher& launcher() {
    return *current();
}

std::string launcherNames() {
    std::string names;
    for (const Launcher* each : launchers()) names += (names.empty() ? "" : ", ") + each->name();
    return names;
}

bool useLauncher(std::string_view name) {
    for (const Launcher* each : launchers()) {
        if (each->name() == name) {
            current() = each;
            return true;
        }
    }
    return false;
}

LaunchedRun::LaunchedRun(PtyOptions options, bool awaitRawMode)
    : TerminalRun(launcher().prepared(std::move(options)), awaitRawMode, launcher().program()) {}

bool LaunchedRun::waitForFrame(const TextScreen& frame, int limitMs) {
    return waitUntil([&](const VtermScreen& screen) { return missingIn(screen, frame).empty(); },
                     limitMs);
}

std::string LaunchedRun::missing(const TextScreen& frame) const {
    return missingIn(vterm, frame);
}

std::string LaunchedRun::missingIn(const VtermScreen& screen, const TextScreen& frame) {
    return screen.differences(frame, !launcher().cannotShow(Shown::cursorShape));
}

}  // namespace tasvenko::testing
