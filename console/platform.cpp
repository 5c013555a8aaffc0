#include "console/platform.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

// The locale the user chose for characters: the first of LC_ALL, LC_CTYPE and
// LANG that is set. Only its name is read; the program never runs under it, so
// nothing (number reading and printing above all) depends on the user's locale,
// and start-up does not pay for loading one.
std::string userCodeset() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const std::string locale = variable(name);
        if (!locale.empty()) return codesetOfLocale(locale);
    }
    return codesetOfLocale("");
}

// Standard output for the failure line when it is redirected: plain writes,
// through partial writes and interruptions. A closed reader is no failure of
// the program's own.
void writeToStandardOutput(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
        if (written > 0) {
            text.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno != EINTR) {
            return;
        }
    }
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

std::string codesetOfLocale(std::string_view locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX") return "ANSI_X3.4-1968";
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return "";
    const std::size_t modifier = locale.find('@', dot);
    return std::string(locale.substr(
        dot + 1, modifier == std::string_view::npos ? std::string_view::npos : modifier - dot - 1));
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
    streams.writeStandardOutput = writeToStandardOutput;
    console_ = std::make_unique<Console>(*keys_, *display_, streams);
}

ProgramPlatform::~ProgramPlatform() {
    if (terminal_) terminal_->restore();
}

void ProgramPlatform::finish() {
    console_->present();
    if (terminal_) terminal_->restore();
    // A termination signal that came after the last wait still decides how
    // the program ends.
    signals_->dieIfTerminated();
}

}  // namespace tasvenko
