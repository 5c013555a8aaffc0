#include "core/io/end_sequence.hpp"

#include "core/screen/teletype.hpp"

namespace tasvenko {
namespace {

// The stop's lines are plain teletype text on standard output: on the screen
// when that is the console, into the redirected stream otherwise.
void writeStandardOutput(Console& console, std::string_view text) {
    if (console.streams.outputIsConsole) {
        typeOnScreen(console.screen, text);
    } else if (console.streams.writeStandardOutput) {
        console.streams.writeStandardOutput(text);
    }
}

void awaitKey(Console& console) {
    writeStandardOutput(console, "\r\n");
    writeStandardOutput(console, keyPrompt);
    console.pause(keyPromptPause);
    console.discardTypeAhead();
    console.readKey();
    // A function or cursor key may have left more of itself behind.
    console.discardTypeAhead();
    writeStandardOutput(console, "\r\n");
}

// The stop's text without the line breaks around it.
std::string_view withoutLineBreaks(std::string_view text) {
    while (!text.empty() && (text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

}  // namespace

int runEndSequence(Console& console, const ProgramStop& stop) {
    const FailureLine failure = failureLine(stop.message, console.location);
    const std::string_view text = stop.isBreak ? breakText : failure.text();
    if (stop.isBreak) console.discardTypeAhead();
    writeStandardOutput(console, text);
    const bool keyAwaited = console.streams.inputIsConsole && console.streams.outputIsConsole;
    if (console.streams.outputIsConsole) console.stopShown(withoutLineBreaks(text), keyAwaited);
    if (keyAwaited) awaitKey(console);
    console.screen.endProgram();
    console.present();
    return stop.isBreak ? breakExitStatus : errorExitStatus;
}

}  // namespace tasvenko
