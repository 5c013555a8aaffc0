#pragma once
// Whether the program left its terminal as it found it: the same termios, the
// cursor visible, autowrap on and the colours reset at the end of its output.

#include <termios.h>

#include <cstring>
#include <regex>
#include <sstream>
#include <string>

#include "support/pty/terminal_run.hpp"

namespace tasvenko::testing {

inline std::string termiosDifferences(const termios& want, const termios& got) {
    std::ostringstream report;
    auto flags = [&](const char* name, tcflag_t a, tcflag_t b) {
        if (a != b)
            report << name << ": want " << std::hex << a << ", got " << b << std::dec << "\n";
    };
    flags("c_iflag", want.c_iflag, got.c_iflag);
    flags("c_oflag", want.c_oflag, got.c_oflag);
    flags("c_cflag", want.c_cflag, got.c_cflag);
    flags("c_lflag", want.c_lflag, got.c_lflag);
    for (int i = 0; i < NCCS; ++i) {
        if (want.c_cc[i] != got.c_cc[i]) {
            report << "c_cc[" << i << "]: want " << int{want.c_cc[i]} << ", got "
                   << int{got.c_cc[i]} << "\n";
        }
    }
    return report.str();
}

// Empty when the mode `on` was set after the last `off` (or neither was sent).
inline std::string lastModeIs(const std::string& output, const std::string& on,
                              const std::string& off, const char* what) {
    std::size_t lastOn = output.rfind(on);
    std::size_t lastOff = output.rfind(off);
    if (lastOff == std::string::npos) return "";
    if (lastOn != std::string::npos && lastOn > lastOff) return "";
    return std::string(what) + " left off\n";
}

inline std::string lastRenditionIsReset(const std::string& output) {
    static const std::regex rendition("\x1b\\[[0-9;]*m");
    std::string last;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), rendition);
         it != std::sregex_iterator(); ++it) {
        last = it->str();
    }
    if (last.empty() || last == "\x1b[0m" || last == "\x1b[m") return "";
    return "colours not reset at the end (last rendition " + last.substr(1) + ")\n";
}

// Empty when the terminal is restored; `run` has ended or is stopped.
inline std::string restoreDifferences(TerminalRun& run) {
    run.feed();
    std::string report =
        termiosDifferences(run.session.initialSettings(), run.session.terminalSettings());
    const std::string& output = run.session.output;
    report += lastModeIs(output, "\x1b[?25h", "\x1b[?25l", "cursor");
    report += lastModeIs(output, "\x1b[?7h", "\x1b[?7l", "autowrap");
    report += lastRenditionIsReset(output);
    if (!run.vterm.cursorVisible()) report += "cursor hidden on the screen\n";
    return report;
}

}  // namespace tasvenko::testing
