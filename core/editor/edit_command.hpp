#pragma once
// What a key means to the line editor. Every key maps to one editing command
// through a single table: the control codes 0 to 31 and the keys without a
// character each have their slot; characters 32 to 255 are always typed.

#include "core/keys/key.hpp"

namespace tasvenko {

enum class EditCommand {
    type,      // the key's character joins the pending group
    enter,     // ends editing
    breakOff,  // Ctrl-C, Break
    backspace,
    deleteChar,  // Del
    tab,
    erase,       // the whole line
    eraseToEnd,  // from the edit position
    home,
    end,
    left,
    right,
    wordLeft,
    wordRight,
    toggleMode,  // overwrite <-> insert
    ctrlJ,       // nothing but leaving insert mode
    toggleKeyLabels,
    nothing,     // F1 to F12
    beep,        // keys with no meaning here
    endOfInput,  // redirected standard input has ended
};

EditCommand commandFor(Key key);

// The commands that switch to overwrite mode before they act.
constexpr bool endsInsertMode(EditCommand command) {
    switch (command) {
        case EditCommand::enter:
        case EditCommand::breakOff:
        case EditCommand::erase:
        case EditCommand::eraseToEnd:
        case EditCommand::home:
        case EditCommand::end:
        case EditCommand::left:
        case EditCommand::right:
        case EditCommand::wordLeft:
        case EditCommand::wordRight:
        case EditCommand::ctrlJ: return true;
        default: return false;
    }
}

}  // namespace tasvenko
