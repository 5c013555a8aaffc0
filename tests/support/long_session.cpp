#include "support/long_session.hpp"

#include <string>

namespace tasvenko::testing {

KeyScript longSession() {
    KeyScript script;
    script.checkpoint("title screen");
    script.line("1,2").checkpoint("title screen: Redo from start");
    // From column 1 of row 24 past column 80 of row 24: rows 1 to 24 scroll.
    script.type(std::string(85, 'w')).checkpoint("title screen: a line past column 80");
    script.enter().checkpoint("main menu");

    script.line("1").checkpoint("screen 1: first field");
    script.type("2").ctrl('t').checkpoint("screen 1: key labels on row 25");
    script.ctrl('t').checkpoint("screen 1: key labels off");
    script.enter().line("3").checkpoint("screen 1: result");
    // The final prompt waits in column 80 of row 25: the first character typed
    // there fills the bottom-right cell and scrolls.
    script.type("ab").checkpoint("screen 1: typed at the final prompt");
    script.enter().checkpoint("main menu again");

    script.line("2").line("-3").checkpoint("screen 2: negative message");
    script.enter().checkpoint("screen 2: field asked again");
    script.line("3").line("4").checkpoint("screen 2: result");
    script.enter();

    // 20, Left, Ins, 3 gives 230; x 52.9, Home, Del, Del gives 52.9.
    script.line("3").type("20").left().insert().checkpoint("screen 3: insert mode");
    script.type("3").enter();
    script.type("x 52.9").home().del().del().end().enter().checkpoint("screen 3: result");
    script.enter();

    script.line("4").line("1").type("999").escape().checkpoint("screen 4: line erased by Esc");
    script.line("4").checkpoint("screen 4: result");
    script.enter();

    script.line("5").line("100").type("4").backspace().backspace().type("4").enter();
    script.checkpoint("screen 5: result");
    script.enter();

    script.line("6").line("1500").line("3").checkpoint("screen 6: result");
    script.enter();
    script.line("7").line("2").line("8").checkpoint("screen 7: result");
    script.enter();
    script.line("8").line("100").line("0.5").checkpoint("screen 8: result");
    script.enter();

    // 12 watts, Ctrl-Left to the word, Ctrl-End erases it: 12.
    script.line("9").type("12 watts").ctrlLeft().ctrlEnd().checkpoint("screen 9: word erased");
    script.enter().line("2").checkpoint("screen 9: result");
    script.enter();

    script.line("5").line("m").checkpoint("main menu after the M escape");
    script.line("11").checkpoint("wrong-selection notice");
    // UTF-8 characters with code page 437 codes: e acute, one half, a double frame corner.
    script.character("\xc3\xa9", 130).character("\xc2\xbd", 171).character("\xe2\x95\x94", 201);
    script.ctrl('a').checkpoint("wrong-selection notice: characters typed");
    script.enter().line("10").checkpoint("exit");
    return script;
}

}  // namespace tasvenko::testing
