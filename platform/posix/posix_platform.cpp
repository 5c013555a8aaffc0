#include "platform/posix/posix_platform.hpp"

#include <unistd.h>

#include "core/io/forced_end.hpp"
#include "platform/posix/standard_streams.hpp"
#include "platform/terminal/renderer.hpp"

namespace tasvenko {

PosixPlatform::PosixPlatform()
    : environment_(readEnvironment()),
      terminal_(takeOverTerminal(signalPipe_)),
      signals_(signalPipe_, terminal_.get()),
      console_(chooseKeys(), display(), streams()) {
    if (terminal_) terminal_->interruptWritesOn(signals_.fd(), signals_);
}

PosixPlatform::~PosixPlatform() {
    if (terminal_) terminal_->restore();
}

std::unique_ptr<Terminal> PosixPlatform::takeOverTerminal(SignalPipe& signalPipe) {
    // Handlers first: from here on a signal is recorded, or, for one that
    // ends the program all the same, answered by the last-resort handlers;
    // never the death of a program that has the terminal in raw mode.
    signalPipe.install();
    std::unique_ptr<Terminal> terminal = Terminal::open();
    if (!terminal || !terminal->takeOver()) return nullptr;
    return terminal;
}

Display& PosixPlatform::display() {
    if (!terminal_) return nullDisplay_;
    const WindowSize size = terminal_->windowSize().value_or(WindowSize{});
    const CharacterSet characterSet = characterSetOfCodeset(environment_.codeset);
    return terminalDisplay_.emplace(
        *terminal_, detectCapabilities(environment_.term, environment_.colorterm, characterSet),
        size);
}

KeySource& PosixPlatform::chooseKeys() {
    // Keys from the terminal only when standard input is that terminal.
    if (keysFromTerminal()) {
        // Every set but UTF-8 types its bytes above 127 as Latin-1 characters.
        const bool utf8 = characterSetOfCodeset(environment_.codeset) == CharacterSet::utf8;
        return terminalKeys_.emplace(*terminal_, signals_, utf8);
    }
    return streamKeys_.emplace(STDIN_FILENO, signals_);
}

ConsoleStreams PosixPlatform::streams() const {
    ConsoleStreams streams;
    streams.inputIsConsole = keysFromTerminal();
    streams.outputIsConsole = terminal_ && environment_.outputIsTerminal;
    streams.writeStandardOutput = [](std::string_view text) { writeAll(STDOUT_FILENO, text); };
    return streams;
}

void PosixPlatform::finish() {
    // Asked to end from outside, the program draws nothing more: a terminal
    // that stopped reading would hold it up. Otherwise the last frame goes
    // out whole, whatever other signal comes while it waits for the terminal;
    // one that ends the program ends this wait too.
    if (!signals_.terminated()) {
        try {
            console_.finish();
        } catch (const ForcedEnd&) {
        }
    }
    if (terminal_) terminal_->restore();
    // A termination signal that came after the last wait still decides how
    // the program ends.
    signals_.dieIfTerminated();
}

}  // namespace tasvenko
