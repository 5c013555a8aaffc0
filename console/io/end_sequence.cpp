#include "console/io/end_sequence.hpp"

#include "console/screen/teletype.hpp"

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

}  // namespace

int runEndSequence(Console& console, const ProgramStop& stop) {
    if (stop.isBreak) {
        console.discardTypeAhead();
        writeStandardOutput(console, breakText);
    } else {
        writeStandardOutput(console, failureLine(stop.message, console.location).text());
    }
    if (console.streams.inputIsConsole && console.streams.outputIsConsole) awaitKey(console);
    console.screen.endProgram();
    console.present();
    return stop.isBreak ? breakExitStatus : errorExitStatus;
}

}  // namespace tasvenko
