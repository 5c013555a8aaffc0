// A paste into the Windows program under Wine: 100,000 keys typed into the
// main menu's entry box in one go, in a pseudo-terminal that Wine's console
// turns into key events. The keys alternate between a digit and Backspace, so
// the entry never fills up, and end with a marker that the run waits to see.
// The figure is the CPU time of the program's own process (the one the wine
// command becomes), not of Wine's console or of wineserver, which are given
// beside it. Run:
//   ./build-bench/bench/measure_wine_paste "$(command -v wine)" PREFIX
//       build-windows/tasvenko.exe

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "figure_line.hpp"
#include "support/pty/terminal_run.hpp"

namespace {

using tasvenko::testing::nowNanoseconds;
using tasvenko::testing::PtyOptions;
using tasvenko::testing::TerminalRun;
using tasvenko::testing::VtermScreen;

constexpr int pastedKeys = 100000;
constexpr double cpuTargetSeconds = 1.0;
constexpr const char* marker = "8642";  // typed after the paste, shown once it is read
constexpr int pasteLimitMs = 300000;    // the program before batching needed some 20 s

std::string fileText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// User and system CPU of a process, in seconds; -1 when it is gone.
double cpuSeconds(pid_t pid) {
    const std::string stat = fileText("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i < 14; ++i) fields >> field;
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string commandName(pid_t pid) {
    std::string name = fileText("/proc/" + std::to_string(pid) + "/comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

// The processes whose name starts with `name` ("wineserver64" is a
// wineserver) that run in the Wine prefix `prefix`.
std::vector<pid_t> processesInPrefix(const std::string& name, const std::string& prefix) {
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (!proc) return found;
    const std::string wanted = "WINEPREFIX=" + prefix;
    while (const dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0 || commandName(pid).rfind(name, 0) != 0) continue;
        const std::string environment =
            fileText("/proc/" + std::to_string(pid) + "/environ") + std::string(1, '\0');
        if (environment.find(wanted + std::string(1, '\0')) != std::string::npos) {
            found.push_back(pid);
        }
    }
    closedir(proc);
    return found;
}

double cpuOf(const std::vector<pid_t>& pids) {
    double total = 0;
    for (pid_t pid : pids) total += cpuSeconds(pid);
    return total;
}

bool showsMarker(const VtermScreen& screen) {
    for (int row = 1; row <= screen.rows(); ++row) {
        if (screen.rowText(row).find(marker) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s WINE PREFIX PROGRAM.exe\n", argv[0]);
        return 2;
    }
    const std::string wine = argv[1];
    const std::string prefix = argv[2];
    PtyOptions options;
    options.arguments = {argv[3]};
    options.environment.push_back("WINEPREFIX=" + prefix);
    options.environment.push_back("WINEDEBUG=-all");
    options.environment.push_back("WINEDLLOVERRIDES=mscoree,mshtml=");
    options.environment.push_back(std::string("PATH=") + std::getenv("PATH"));
    options.environment.push_back(std::string("HOME=") + std::getenv("HOME"));
    options.plainQuitAndSuspendKeys = true;
    TerminalRun run(options, true, wine);
    run.settleAfterResponse(500);
    run.type("\r");  // the title screen gives way to the menu
    run.settleAfterResponse(500);

    const pid_t program = run.session.pid();
    const std::string programName = commandName(program);
    const std::vector<pid_t> consoles = processesInPrefix("conhost.exe", prefix);
    const std::vector<pid_t> servers = processesInPrefix("wineserver", prefix);
    const double programBefore = cpuSeconds(program);
    const double consoleBefore = cpuOf(consoles);
    const double serverBefore = cpuOf(servers);

    std::string paste;
    for (int i = 0; i < pastedKeys / 2; ++i) paste += "5\x7f";
    paste += marker;
    const long long start = nowNanoseconds();
    run.type(paste);
    const bool read = run.waitUntil(showsMarker, pasteLimitMs);
    const double wall = static_cast<double>(nowNanoseconds() - start) / 1e9;
    const double programCpu = cpuSeconds(program) - programBefore;
    const double consoleCpu = cpuOf(consoles) - consoleBefore;
    const double serverCpu = cpuOf(servers) - serverBefore;
    run.type("\x1b");
    run.settleAfterResponse();
    run.type("10\r");
    run.session.waitExit();

    std::printf("the program's process: %s (pid %d); %zu console and %zu server processes\n",
                programName.c_str(), static_cast<int>(program), consoles.size(), servers.size());
    std::printf("%d keys pasted: %s after %.2f s\n", pastedKeys, read ? "all read" : "NOT all read",
                wall);
    std::printf("CPU: the program %.2f s, Wine's console %.2f s, wineserver %.2f s\n", programCpu,
                consoleCpu, serverCpu);
    const bool met = read && programCpu <= cpuTargetSeconds;
    tasvenko::bench::printFigure("9 a paste of 100,000 keys under Wine: the program's CPU",
                                 tasvenko::bench::decimals(programCpu, 2) + " s (" +
                                     tasvenko::bench::decimals(wall, 1) + " s in all" +
                                     (read ? "" : ", NOT all read") + ")",
                                 "<= 1 s", met);
    return read ? 0 : 1;
}
