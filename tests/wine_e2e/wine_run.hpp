#pragma once
// The Windows program under Wine in a pseudo-terminal. Wine's console draws on
// the terminal it was started from and turns the terminal's key bytes into
// console key events, so libvterm reads back what a person at the console sees
// and the keys go through the program's key-event mapping.
//
// What Wine cannot show here: the cursor's shape (its console keeps only the
// cursor's place and visibility on a terminal), the bell, a change of the
// window's size during the run (it reads the size once, at the start), and
// Ctrl-Break. Nor a Ctrl-C key event: Wine 8 leaves the terminal's signal keys
// on and makes a control signal of Ctrl-C (the terminal throwing away the keys
// typed before it that Wine has not read yet), and Wine 10 drops a typed
// Ctrl-C while processed input is off.

#include <cstdlib>
#include <string>

#include "support/terminal_run.hpp"

namespace tasvenko::testing {

inline std::string environmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Wine in the build's own prefix, with its messages off and nothing that could
// prompt (no display, no Mono, no Gecko).
inline PtyOptions underWine(PtyOptions options = {}) {
    options.arguments = {TASVENKO_WINDOWS_PROGRAM};
    options.environment = {"WINEPREFIX=" TASVENKO_WINE_PREFIX,
                           "WINEDEBUG=-all",
                           "WINEDLLOVERRIDES=mscoree,mshtml=",
                           "TERM=xterm-256color",
                           "LANG=C.UTF-8",
                           "PATH=" + environmentVariable("PATH"),
                           "HOME=" + environmentVariable("HOME")};
    return options;
}

class WineRun : public TerminalRun {
  public:
    // Wine's console takes the terminal over (raw mode) only when the terminal
    // is standard input; keys typed before would go through the cooked line
    // discipline, so the run starts once it has.
    explicit WineRun(PtyOptions options = {})
        : TerminalRun(underWine(options), !options.standardInputFile, TASVENKO_WINE) {}

    // The terminal shows the frame of the headless run: cells, colours, and
    // the cursor's place and visibility (its shape Wine does not show).
    bool waitForFrame(const TextScreen& frame) {
        return waitUntil([&](const VtermScreen& screen) { return missing(screen, frame).empty(); });
    }
    static std::string missing(const VtermScreen& screen, const TextScreen& frame) {
        return screen.differences(frame, true, false);
    }
    std::string missing(const TextScreen& frame) const { return missing(vterm, frame); }
};

}  // namespace tasvenko::testing
