#include "console/platform.hpp"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <iostream>

#include "console/null_display.hpp"
#include "console/renderer.hpp"
#include "console/stream_keys.hpp"
#include "console/terminal_display.hpp"
#include "console/terminal_keys.hpp"

namespace tasvenko {
namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The character set of the user's LC_CTYPE. The program's own locale goes back
// to what it was, so nothing else (number reading and printing above all)
// ever runs under the user's locale.
std::string userCodeset() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    std::string previous = current ? current : "C";
    std::string codeset;
    if (std::setlocale(LC_CTYPE, "")) codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, previous.c_str());
    return codeset;
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

Environment readEnvironment() {
    Environment environment;
    environment.inputIsTerminal = ::isatty(STDIN_FILENO) == 1;
    environment.outputIsTerminal = ::isatty(STDOUT_FILENO) == 1;
    environment.term = variable("TERM");
    environment.colorterm = variable("COLORTERM");
    environment.codeset = userCodeset();
    return environment;
}

bool isUtf8Codeset(std::string_view codeset) {
    std::string folded;
    for (char c : codeset) {
        if (c != '-') folded += lowerAscii(c);
    }
    return folded == "utf8";
}

ProgramPlatform::ProgramPlatform() : environment_(readEnvironment()) {
    // Handlers first: from here on a signal is recorded, never the death of a
    // program that has the terminal in raw mode.
    signalPipe_.install();
    Terminal::restoreOnTerminate();
    terminal_ = Terminal::open();
    if (terminal_ && !terminal_->takeOver()) terminal_.reset();
    if (terminal_) terminal_->interruptWritesOn(signalPipe_.readEnd());

    const bool utf8 = isUtf8Codeset(environment_.codeset);
    if (terminal_) {
        WindowSize size = terminal_->windowSize().value_or(WindowSize{screenRows, screenColumns});
        auto display = std::make_unique<TerminalDisplay>(
            *terminal_, detectCapabilities(environment_.term, environment_.colorterm, utf8), size);
        terminalDisplay_ = display.get();
        display_ = std::move(display);
    } else {
        display_ = std::make_unique<NullDisplay>();
    }
    signals_ = std::make_unique<SignalResponse>(signalPipe_, terminal_.get(), terminalDisplay_);

    // Keys from the terminal only when standard input is that terminal.
    const bool keysFromTerminal = terminal_ && environment_.inputIsTerminal;
    if (keysFromTerminal) {
        keys_ = std::make_unique<TerminalKeys>(*terminal_, *signals_, utf8);
    } else {
        keys_ = std::make_unique<StreamKeys>(STDIN_FILENO, *signals_);
    }

    ConsoleStreams streams;
    streams.inputIsConsole = keysFromTerminal;
    streams.outputIsConsole = terminal_ && environment_.outputIsTerminal;
    streams.standardOutput = &std::cout;
    console_ = std::make_unique<Console>(*keys_, *display_, streams);
}

ProgramPlatform::~ProgramPlatform() {
    if (terminal_) terminal_->restore();
}

void ProgramPlatform::finish() {
    console_->present();
    if (terminal_) terminal_->restore();
    std::cout.flush();
    // A termination signal that came after the last wait still decides how
    // the program ends.
    signals_->dieIfTerminated();
}

}  // namespace tasvenko
