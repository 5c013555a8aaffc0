#pragma once
// The real program in a pseudo-terminal with libvterm watching: keys typed as
// bytes, the screen read back as a person would see it, in the same text
// picture and colour-run forms as a TextScreen (terminal_pictures.hpp).

#include <functional>
#include <string>
#include <string_view>

#include "support/key_script.hpp"
#include "support/pty/pty_session.hpp"
#include "support/pty/terminal_pictures.hpp"
#include "support/pty/vterm_screen.hpp"

namespace tasvenko::testing {

// Generous, for the sanitized build on a loaded machine; a test waits this
// long only when it is about to fail.
inline constexpr int responseLimitMs = 15000;
// Output that has been silent this long is taken as a finished frame.
inline constexpr int quietMs = 150;

// The POSIX program of this build.
const std::string& builtProgram();

PtyOptions terminalOfSize(int rows, int columns);

class TerminalRun {
  public:
    // Keys typed before the program has put the terminal in raw mode would go
    // through the cooked line discipline (echoed, CR turned into LF), so the
    // run starts only once raw mode is on. `program` (with the options'
    // arguments) is the built program unless given.
    explicit TerminalRun(PtyOptions options = {}, bool awaitRawMode = true,
                         const std::string& program = builtProgram());

    bool waitForRawMode(int limitMs = responseLimitMs);

    void type(std::string_view bytes) { session.type(bytes); }
    // Types keys in the script's order; a key that needs the escape time-out
    // is followed by a wait for the program's answer to it.
    void play(const KeyScript& script, std::size_t from, std::size_t to);

    // Feeds the output so far into libvterm once it has been quiet.
    void settle(int quiet = quietMs);
    void settleAfterResponse(int quiet = quietMs);

    // Feeds the output as it arrives until `holds` is true of the screen and
    // the output has been quiet, or the limit passes. The screen is then as
    // the last output left it.
    bool waitUntil(const std::function<bool(const VtermScreen&)>& holds,
                   int limitMs = responseLimitMs);
    bool waitForText(int row, int column, std::string_view utf8Text, int limitMs = responseLimitMs);
    // The terminal shows `screen` exactly (cells, colours and cursor).
    bool waitForModel(const TextScreen& screen, int limitMs = responseLimitMs);

    // The exit status, or -1 when the program ended by a signal or did not end.
    int exitStatus(int limitMs = responseLimitMs);

    void feed();

    static bool textAt(const VtermScreen& screen, int row, int column, std::string_view utf8Text);

    PtySession session;
    VtermScreen vterm;

  private:
    std::size_t fed_ = 0;
};

}  // namespace tasvenko::testing
