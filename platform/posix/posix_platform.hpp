#pragma once
// PosixPlatform: the composition of the POSIX program. Everything the running
// program needs from the system, read once at the start and built into one
// Console. With standard input on the terminal keys come from the terminal;
// redirected, they come from standard input while the terminal still shows the
// screen. Without a terminal the screen runs unseen and failure lines go to
// standard output.

#include <memory>
#include <optional>

#include "console/console.hpp"
#include "console/null_display.hpp"
#include "platform/posix/environment.hpp"
#include "platform/posix/signal_pipe.hpp"
#include "platform/posix/signal_response.hpp"
#include "platform/posix/stream_keys.hpp"
#include "platform/posix/terminal.hpp"
#include "platform/posix/terminal_display.hpp"
#include "platform/posix/terminal_keys.hpp"

namespace tasvenko {

class PosixPlatform {
  public:
    PosixPlatform();
    ~PosixPlatform();
    PosixPlatform(const PosixPlatform&) = delete;
    PosixPlatform& operator=(const PosixPlatform&) = delete;

    Console& console() { return console_; }
    // The end: the last frame (cursor where the model leaves it, in the
    // terminal's own shape), then the terminal's settings back. The cells stay
    // on the terminal.
    void finish();

  private:
    static std::unique_ptr<Terminal> takeOverTerminal(SignalPipe& signalPipe);
    TerminalDisplay* showOnTerminal();
    Display& display();
    KeySource& chooseKeys();
    ConsoleStreams streams() const;
    bool keysFromTerminal() const { return terminal_ && environment_.inputIsTerminal; }

    Environment environment_;
    SignalPipe signalPipe_;
    std::unique_ptr<Terminal> terminal_;  // none when there is no terminal to draw on
    std::optional<TerminalDisplay> terminalDisplay_;
    NullDisplay nullDisplay_;
    SignalResponse signals_;
    std::optional<TerminalKeys> terminalKeys_;
    std::optional<StreamKeys> streamKeys_;
    Console console_;
};

}  // namespace tasvenko
