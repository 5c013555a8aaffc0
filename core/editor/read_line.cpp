#include "core/editor/read_line.hpp"

#include <optional>

#include "core/editor/edit_command.hpp"
#include "core/editor/entry_line.hpp"
#include "core/editor/entry_text.hpp"
#include "core/text/program_stop.hpp"

namespace tasvenko {
namespace {

constexpr std::string_view redoFromStart = "Redo from start";

// Written like a prompt: no line break before a text that does not fit the
// row, only the one a character meeting the pending wrap takes.
void writeAtCursor(TextScreen& screen, std::string_view text) {
    for (char c : text) screen.putChar(static_cast<std::uint8_t>(c));
}

CursorShape waitingShape(const EntryLine& entry) {
    return entry.insertMode() ? CursorShape::halfBlock : CursorShape::underline;
}

Key waitForKey(Console& console, const EntryLine& entry) {
    console.screen.setCursorShape(waitingShape(entry));
    Key key = console.readKey();
    console.screen.setCursorShape(CursorShape::hidden);
    return key;
}

// The stops leave the line written out to its end, so that the stop's text
// stands right behind it, and the cursor showing as it did while waiting.
void endForStop(TextScreen& screen, EntryLine& entry) {
    entry.end();
    screen.setCursorShape(waitingShape(entry));
}

[[noreturn]] void breakOff(Console& console, EntryLine& entry) {
    endForStop(console.screen, entry);
    console.discardTypeAhead();
    stopOnBreak();
}

[[noreturn]] void inputEnded(Console& console, EntryLine& entry) {
    endForStop(console.screen, entry);
    stopWithError(failure::inputPastEnd);
}

// Enter: the rest of the line is written out, the cursor goes back to where it
// stood, and the line break that follows starts from that row.
void finishEditing(TextScreen& screen, EntryLine& entry) {
    const int row = screen.cursorRow();
    const int column = screen.cursorColumn();
    entry.end();
    screen.placeCursor(row, column);
}

void carryOut(EditCommand command, EntryLine& entry, Console& console) {
    switch (command) {
        case EditCommand::backspace: entry.backspace(); break;
        case EditCommand::deleteChar: entry.deleteChar(); break;
        case EditCommand::tab: entry.tab(); break;
        case EditCommand::erase: entry.erase(); break;
        case EditCommand::eraseToEnd: entry.eraseToEnd(); break;
        case EditCommand::home: entry.home(); break;
        case EditCommand::end: entry.end(); break;
        case EditCommand::left: entry.left(); break;
        case EditCommand::right: entry.right(); break;
        case EditCommand::wordLeft: entry.wordLeft(); break;
        case EditCommand::wordRight: entry.wordRight(); break;
        case EditCommand::toggleMode: entry.toggleMode(); break;
        case EditCommand::toggleKeyLabels: console.screen.toggleKeyLabels(); break;
        case EditCommand::beep: console.beep(); break;
        default: break;  // Ctrl-J, F1 to F12
    }
}

// Edits one line until Enter and returns it.
Text editLine(Console& console) {
    TextScreen& screen = console.screen;
    EntryLine entry(console);
    for (;;) {
        const Key key = waitForKey(console, entry);
        const EditCommand command = commandFor(key);
        if (command == EditCommand::type) {
            entry.addTyped(key.ch);
            if (!console.keyWaiting()) entry.putPendingGroup();
            continue;
        }
        entry.putPendingGroup();
        if (endsInsertMode(command)) entry.overwriteMode();
        switch (command) {
            case EditCommand::enter: finishEditing(screen, entry); return entry.line();
            case EditCommand::breakOff: breakOff(console, entry);
            case EditCommand::endOfInput: inputEnded(console, entry);
            default: carryOut(command, entry, console); break;
        }
    }
}

}  // namespace

Text readLine(Console& console, std::string_view prompt) {
    TextScreen& screen = console.screen;
    for (;;) {
        writeAtCursor(screen, prompt);
        const Text line = editLine(console);
        screen.lineBreak();
        if (std::optional<Text> entry = entryTextOf(line)) return *entry;
        screen.lineBreak();
        writeAtCursor(screen, redoFromStart);
        screen.lineBreak();
    }
}

}  // namespace tasvenko
