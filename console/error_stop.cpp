/*
 * Raises run-time stops as exceptions and, once one is caught, plays out the ending. The stop's
 * text goes to the screen or the redirected stream, a key is awaited if both streams are the
 * console, and the exit status is returned. The stop carries only its message and break flag; the
 * address in the failure line is read from the console when the ending runs.
 */
#include "console/error_stop.hpp"

#include <ostream>
#include <thread>

#include "console/console.hpp"
#include "console/teletype.hpp"

namespace tasvenko {

void stopWithError(std::string_view message) {
    throw ProgramStop{std::string(message), false};
}

void stopOnBreak() {
    throw ProgramStop{std::string(), true};
}

ProgramStop outOfMemoryStop() {
    return ProgramStop{std::string(failure::outOfMemory), false};
}

std::string locationText(StopLocation location) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text = "0000:0000";
    // Each pass fills the same digit of both halves, highest first, with shifts 12, 8, 4 and 0.
    // Segment 0x1C3A puts 1 at index 0 and C at index 1; offset digits start at index 5, past the
    // colon.
    for (int digit = 0; digit < 4; ++digit) {
        const int shift = 12 - 4 * digit;
        text[digit] = hex[(location.segment >> shift) & 0xF];
        text[5 + digit] = hex[(location.offset >> shift) & 0xF];
    }
    return text;
}

std::string failureLine(std::string_view message, StopLocation location) {
    std::string line = "\r\n";
    line += message;
    line += " in ";
    line += "module ";
    line += moduleName;
    line += " at address ";
    line += locationText(location);
    line += "\r\n";
    return line;
}

namespace {

// The stop's lines are plain teletype text on standard output: on the screen
// when that is the console, into the redirected stream otherwise.
void writeStandardOutput(Console& console, std::string_view text) {
    if (console.streams.outputIsConsole) {
        typeOnScreen(console.screen, text);
    } else if (console.streams.writeStandardOutput) {
        // Calling an empty std::function would throw, so without a writer the text is dropped.
        console.streams.writeStandardOutput(text);
    }
}

void awaitKey(Console& console, std::chrono::milliseconds pause) {
    writeStandardOutput(console, "\r\n");
    writeStandardOutput(console, keyPrompt);
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
    // Drops keys that arrived before or during the pause, so that they do not answer the prompt.
    console.discardTypeAhead();
    console.readKey();
    // A function or cursor key may have left more of itself behind.
    console.discardTypeAhead();
    writeStandardOutput(console, "\r\n");
}

}  // namespace

int runEndSequence(Console& console, const ProgramStop& stop, std::chrono::milliseconds pause) {
    if (stop.isBreak) {
        console.discardTypeAhead();
        writeStandardOutput(console, breakText);
    } else {
        writeStandardOutput(console, failureLine(stop.message, console.location));
    }
    if (console.streams.inputIsConsole && console.streams.outputIsConsole) {
        awaitKey(console, pause);
    }
    // Comes before the frame is sent, so that the last frame includes what this call does to the
    // screen.
    console.screen.endProgram();
    console.present();
    return stop.isBreak ? breakExitStatus : errorExitStatus;
}

}  // namespace tasvenko
