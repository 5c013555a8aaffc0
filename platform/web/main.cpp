// The program in a browser page. The page's view and key queue live as long
// as the page; each run of the program gets a fresh console. After a run ends
// its last screen stays, and the next Enter starts the next run.
#include "platform/web/page_display.hpp"
#include "platform/web/page_script.hpp"
#include "shell/run_program.hpp"

namespace {

void awaitEnter(tasvenko::KeySource& keys) {
    while (!keys.nextEvent().key.isCharacter(13)) {
    }
}

}  // namespace

int main() {
    tasvenko::PageScriptView view;
    tasvenko::PageDisplay display(view);
    tasvenko::PageScriptKeys keys;
    for (;;) {
        tasvenko::announceProgramStart();
        int status = 0;
        {
            tasvenko::Console console(keys, display);
            status = tasvenko::runProgram(console);
        }
        tasvenko::announceProgramEnd(status);
        awaitEnter(keys);
    }
}
