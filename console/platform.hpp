#pragma once
// ProgramPlatform: everything the running program needs from the system, read
// once at the start and built into one Console. With standard input on the
// terminal keys come from the terminal; redirected, they come from standard
// input while the terminal still shows the screen. Without a terminal the
// screen runs unseen and failure lines go to standard output.

#include <memory>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/signal_pipe.hpp"
#include "console/signal_response.hpp"
#include "console/terminal.hpp"

namespace tasvenko {

// The environment as plain values, so the decisions on it are pure.
struct Environment {
    bool inputIsTerminal = false;   // isatty(0)
    bool outputIsTerminal = false;  // isatty(1)
    std::string term;               // TERM
    std::string colorterm;          // COLORTERM
    std::string codeset;            // the character set of the user's LC_CTYPE
};

Environment readEnvironment();

// The character set a locale name announces: "UTF-8" for "de_DE.UTF-8@euro",
// ASCII for "C" and "POSIX", nothing known for a name without one.
std::string codesetOfLocale(std::string_view locale);

// The locale's character set is UTF-8 (spelled as C libraries spell it).
bool isUtf8Codeset(std::string_view codeset);

class TerminalDisplay;

class ProgramPlatform {
  public:
    ProgramPlatform();
    ~ProgramPlatform();
    ProgramPlatform(const ProgramPlatform&) = delete;
    ProgramPlatform& operator=(const ProgramPlatform&) = delete;

    Console& console() { return *console_; }
    // The end: the last frame (cursor where the model leaves it, in the
    // terminal's own shape), then the terminal's settings back. The cells stay
    // on the terminal.
    void finish();

  private:
    Environment environment_;
    SignalPipe signalPipe_;
    std::unique_ptr<Terminal> terminal_;
    std::unique_ptr<Display> display_;
    TerminalDisplay* terminalDisplay_ = nullptr;
    std::unique_ptr<SignalResponse> signals_;
    std::unique_ptr<KeySource> keys_;
    std::unique_ptr<Console> console_;
};

}  // namespace tasvenko
