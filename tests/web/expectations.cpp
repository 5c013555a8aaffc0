// Prints, as JSON, what the browser tests expect of the page: the
// hand-written screens of support/expected_screens.hpp, and for every key
// script the frames the headless console shows for it. The page is then
// driven with the same keys and compared, so the browser tests keep no
// expectations of their own.
//
// Each key goes out as the keyboard event that gives it (checked here
// against the page's own key mapping); each frame as 25 rows of hexadecimal
// codes and attributes.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/keys/key_name.hpp"
#include "core/text/cp437.hpp"
#include "platform/web/key_event.hpp"
#include "platform/web/page_display.hpp"
#include "shell/main_loop.hpp"
#include "shell/run_program.hpp"
#include "support/expected_screens.hpp"
#include "support/long_session.hpp"
#include "support/run_until_stop.hpp"
#include "support/scripted_console.hpp"

namespace tasvenko::testing {
namespace {

// Puts a backslash before quotes and backslashes and passes other bytes through, UTF-8 included.
// The text must therefore hold no control characters such as a line break, which JSON does not
// allow raw inside a string.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Writes one, two or three bytes, so c must not be above 0xFFFF. For U+00E9 the middle branch
// gives 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
std::string utf8Of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
    return out;
}

// The fields of a keyboard event that the page's mapping looks at. An empty code means the event
// has to be recognised by its key and modifiers alone; keyOfBrowserKey shows whether it is.
struct BrowserKey {
    std::string key;
    std::string code;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

BrowserKey named(const char* name, bool ctrl = false, bool shift = false) {
    return BrowserKey{name, "", ctrl, shift, false};
}

// A letter also gets the code of its physical key, so 'w' gives key "w" and code "KeyW". For a
// sign or digit the code stays empty.
BrowserKey ctrlWith(char c) {
    const bool letter = c >= 'a' && c <= 'z';
    return BrowserKey{std::string(1, c), letter ? std::string("Key") + char(c - 'a' + 'A') : "",
                      true, false, false};
}

// Turns a character code into the key press that types it. The switch has to come before the range
// test for Ctrl letters: 8, 9, 10 and 13 lie within 1 to 26 too, and would otherwise go out as
// Ctrl-H, Ctrl-I, Ctrl-J and Ctrl-M instead of Backspace, Tab and Enter.
BrowserKey characterEvent(std::uint8_t c) {
    switch (c) {
        case 13: return named("Enter");
        case 10: return named("Enter", true);
        case 8: return named("Backspace");
        case 127: return named("Backspace", true);
        case 9: return named("Tab");
        case 27: return named("Escape");
        case 28: return ctrlWith('\\');
        case 29: return ctrlWith(']');
        // In ASCII code 30 is Ctrl-^, and ^ shares a key with 6 on a US keyboard, so the event
        // names the 6 without Shift.
        case 30: return ctrlWith('6');
        // The underscore itself needs Shift on a US keyboard, so both modifiers are down.
        case 31: return BrowserKey{"_", "", true, true, false};
        default: break;
    }
    // Code 3 gives 'a' + 3 - 1 = 'c', that is Ctrl-C; code 26 gives Ctrl-Z.
    if (c >= 1 && c <= 26) return ctrlWith(static_cast<char>('a' + c - 1));
    // What is left is a printed character. The browser reports it in Unicode, so the code page 437
    // code is converted first: 0x82 becomes U+00E9.
    return BrowserKey{utf8Of(cp437ToUnicode(c)), "", false, false, false};
}

// The keyboard event a person types for a key of the key table.
BrowserKey browserKeyOf(Key key) {
    static const char* const functionKeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                               "F7", "F8", "F9", "F10", "F11", "F12"};
    // Cases that return have an event; those that break, and codes the default does not know, fall
    // through to the failure below the switch.
    switch (key.code) {
        case KeyCode::character: return characterEvent(key.ch);
        case KeyCode::up: return named("ArrowUp");
        case KeyCode::down: return named("ArrowDown");
        case KeyCode::left: return named("ArrowLeft");
        case KeyCode::right: return named("ArrowRight");
        case KeyCode::home: return named("Home");
        case KeyCode::end: return named("End");
        case KeyCode::insert: return named("Insert");
        case KeyCode::del: return named("Delete");
        case KeyCode::pageUp: return named("PageUp");
        case KeyCode::pageDown: return named("PageDown");
        case KeyCode::ctrlLeft: return named("ArrowLeft", true);
        case KeyCode::ctrlRight: return named("ArrowRight", true);
        case KeyCode::ctrlHome: return named("Home", true);
        case KeyCode::ctrlEnd: return named("End", true);
        case KeyCode::ctrlPageDown: return named("PageDown", true);
        case KeyCode::shiftTab: return named("Tab", false, true);
        case KeyCode::breakKey: return named("Pause");
        case KeyCode::noCharacter: return BrowserKey{"x", "KeyX", false, false, true};
        // The end of input is not something a person can type, so a script holding it ends the
        // program with an error.
        case KeyCode::endOfInput: break;
        default: {
            // Relies on the codes f1 to f12 following one another in KeyCode: f3 gives index 2 and
            // so "F3". The range check keeps other codes from reading outside the table.
            const int index = static_cast<int>(key.code) - static_cast<int>(KeyCode::f1);
            if (index >= 0 && index < 12) return named(functionKeys[index]);
        }
    }
    // Messages go to standard error, since standard output carries the JSON.
    std::fprintf(stderr, "web_expectations: no keyboard event gives %s\n", keyName(key).c_str());
    std::exit(1);
}

// Asks the page's own mapping what it makes of the event. An empty result means that it gives the
// program no key; scenarioJson and checkedBrowserKeyOf both treat that as an error.
std::optional<Key> keyOfBrowserKey(const BrowserKey& event) {
    KeyEvent check;
    check.key = event.key;
    check.code = event.code;
    check.ctrl = event.ctrl;
    check.shift = event.shift;
    check.alt = event.alt;
    return keyOfEvent(check);
}

// The event for a key of a script, checked against the page's own mapping.
BrowserKey checkedBrowserKeyOf(Key key) {
    BrowserKey event = browserKeyOf(key);
    // Comparing as optionals makes an event that gives no key fail in the same way as one that
    // gives the wrong key.
    if (keyOfBrowserKey(event) != std::optional<Key>(key)) {
        std::fprintf(stderr, "web_expectations: the page does not read its event for %s\n",
                     keyName(key).c_str());
        std::exit(1);
    }
    return event;
}

std::string eventJson(const BrowserKey& event) {
    std::ostringstream json;
    json << "{\"key\":" << jsonString(event.key) << ",\"code\":" << jsonString(event.code)
         << ",\"ctrl\":" << (event.ctrl ? "true" : "false")
         << ",\"shift\":" << (event.shift ? "true" : "false")
         << ",\"alt\":" << (event.alt ? "true" : "false") << "}";
    return json.str();
}

std::string eventsJson(const std::vector<BrowserKey>& events) {
    std::string json = "[";
    for (std::size_t i = 0; i < events.size(); ++i) json += (i ? "," : "") + eventJson(events[i]);
    return json + "]";
}

// Two digits for each byte with no separator, already quoted for JSON: the bytes 1F 07 give
// "1F07".
std::string hexRow(const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (std::uint8_t b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return jsonString(hex);
}

// Shapes other than halfBlock are written as "underline", and that includes hidden. The shape
// therefore means something only where visible is true.
std::string cursorJson(const FrameCursor& cursor) {
    const bool visible = cursor.shape != CursorShape::hidden;
    std::ostringstream json;
    json << "{\"row\":" << cursor.row << ",\"column\":" << cursor.column
         << ",\"visible\":" << (visible ? "true" : "false") << ",\"shape\":"
         << (cursor.shape == CursorShape::halfBlock ? "\"block\"" : "\"underline\"") << "}";
    return json.str();
}

// Rows and columns count from 1, so the comma goes before each row but the first. The cursor
// passes through pageCursorOf, so it is written as the page would place it, not as the screen
// holds it.
std::string frameJson(const TextScreen& screen) {
    std::string codes, attributes;
    for (int row = 1; row <= screenRows; ++row) {
        std::vector<std::uint8_t> rowCodes, rowAttributes;
        for (int column = 1; column <= screenColumns; ++column) {
            rowCodes.push_back(screen.cell(row, column).ch);
            rowAttributes.push_back(screen.cell(row, column).attr);
        }
        codes += (row > 1 ? "," : "") + hexRow(rowCodes);
        attributes += (row > 1 ? "," : "") + hexRow(rowAttributes);
    }
    return "{\"codes\":[" + codes + "],\"attributes\":[" + attributes +
           "],\"cursor\":" + cursorJson(pageCursorOf(frameCursorOf(screen))) + "}";
}

// "1F*80 30*9" as the attribute of every cell.
std::vector<std::uint8_t> attributesOfRuns(const std::string& runs) {
    std::vector<std::uint8_t> attributes;
    std::istringstream words(runs);
    std::string run;
    while (words >> run) {
        // Each run is two hex digits, one separator and a decimal count: "30*9" gives nine bytes
        // of 0x30. The attribute needs both digits, because the count is read from the fourth
        // character on.
        const auto attribute = static_cast<std::uint8_t>(std::stoi(run.substr(0, 2), nullptr, 16));
        attributes.insert(attributes.end(), std::stoul(run.substr(3)), attribute);
    }
    return attributes;
}

// Unlike frameJson this gives characters instead of codes, and a cursor without visibility or
// shape. Rows and colours are read with the same index, so there must be a colour entry for each
// row.
std::string expectedJson(const ExpectedScreen& expected) {
    std::string picture, attributes;
    for (std::size_t row = 0; row < expected.rows.size(); ++row) {
        picture += (row ? "," : "") + jsonString(expected.rows[row].substr(0, screenColumns));
        attributes += (row ? "," : "") + hexRow(attributesOfRuns(expected.colours[row]));
    }
    std::ostringstream json;
    json << "{\"picture\":[" << picture << "],\"attributes\":[" << attributes
         << "],\"cursor\":{\"row\":" << expected.cursorRow
         << ",\"column\":" << expected.cursorColumn << "}}";
    return json.str();
}

// Keys from a script; the first read after the last of them notes the frame
// the program shows while it waits, and the bells so far, then gets the end
// of input, so the run goes on to its end.
class KeysThenWait : public ScriptedKeys {
  public:
    explicit KeysThenWait(const RecordingDisplay& display) : display_(display) {}
    InputEvent nextEvent() override {
        // Has to run before the base class hands out the end of input, since the program may draw
        // and beep after that. The test of waitingFrame keeps the first such moment when the
        // program reads again later, for example at a key prompt.
        if (remaining() == 0 && !waitingFrame) {
            waitingFrame = display_.last;
            bellsAtWait = display_.bells;
        }
        return ScriptedKeys::nextEvent();
    }

    // Stays empty if the program ends without reading past its last key; bellsAtWait then stays 0
    // and says nothing about the run.
    std::optional<TextScreen> waitingFrame;
    int bellsAtWait = 0;

  private:
    // A reference, not a copy: the display must outlive this object and be the one the program
    // draws on.
    const RecordingDisplay& display_;
};

// Joins the results of two separate runs of the same keys: stop comes from stopOf, the rest from
// runProgram in runScript.
struct HeadlessScript {
    // How the keys leave the program: waiting in an entry ("Input past end of
    // file" here), stopped by the keys (a break, an overflow: the key prompt
    // waits), or ended by the exit entry ("").
    std::string stop;
    std::optional<TextScreen> waitingFrame;  // none when the program ended first
    TextScreen finalFrame;
    int status = 0;
    int bellsAtWait = 0;
};

// Runs the main loop by itself on a fresh console, to learn the text it stops with. Nothing is
// shared with the run that records the frames.
std::string stopOf(const std::vector<Key>& keys) {
    ScriptedConsole scripted;
    for (Key key : keys) scripted.keys.press(key);
    return runUntilStop([&] { MainLoop(scripted.console); });
}

HeadlessScript runScript(const std::vector<Key>& keys) {
    RecordingDisplay display;
    KeysThenWait scripted(display);
    for (Key key : keys) {
        scripted.press(key);
        scripted.stopTyping();
    }
    Console console(scripted, display);
    HeadlessScript run;
    run.stop = stopOf(keys);
    // The keys must be pressed before this call, and the frames and bells are read after it, when
    // the run is over.
    run.status = runProgram(console);
    run.waitingFrame = scripted.waitingFrame;
    // Without a waiting frame the program ended by itself, so the bells of the whole run are
    // counted.
    run.bellsAtWait = scripted.waitingFrame ? scripted.bellsAtWait : display.bells;
    run.finalFrame = display.last;
    return run;
}

using Events = std::vector<BrowserKey>;

// Each char is taken as a code page 437 code, not as UTF-8. "1\r" gives the key 1 and then Enter.
Events typed(std::string_view text) {
    Events events;
    for (char c : text) events.push_back(characterEvent(static_cast<std::uint8_t>(c)));
    return events;
}

// The left side is taken by value, so scenarios() can extend its menu keys again and again without
// changing them.
Events operator+(Events events, const Events& more) {
    events.insert(events.end(), more.begin(), more.end());
    return events;
}

Events pressed(const char* name, bool ctrl = false) {
    return {named(name, ctrl)};
}

Events ctrlPressed(char c) {
    return {ctrlWith(c)};
}

// The screen is pointed to, not owned. A null pointer becomes null in the JSON, which leaves the
// headless frames as the expectation.
struct Scenario {
    const char* name;
    Events events;
    const ExpectedScreen* expected;  // the hand-written screen, where there is one
};

// Goes from events to keys, the opposite way to sessionJson, so that the headless run gets exactly
// what the page's mapping would deliver.
std::string scenarioJson(const Scenario& scenario) {
    std::vector<Key> keys;
    for (const BrowserKey& event : scenario.events) {
        const std::optional<Key> key = keyOfBrowserKey(event);
        if (!key) {
            std::fprintf(stderr, "web_expectations: %s: the browser keeps \"%s\"\n", scenario.name,
                         event.key.c_str());
            std::exit(1);
        }
        keys.push_back(*key);
    }
    const HeadlessScript run = runScript(keys);
    std::ostringstream json;
    json << "{\"name\":" << jsonString(scenario.name) << ",\"keys\":" << eventsJson(scenario.events)
         << ",\"stop\":" << jsonString(run.stop)
         << ",\"expected\":" << (scenario.expected ? expectedJson(*scenario.expected) : "null")
         << ",\"waiting\":" << (run.waitingFrame ? frameJson(*run.waitingFrame) : "null")
         << ",\"final\":" << frameJson(run.finalFrame) << ",\"status\":" << run.status
         << ",\"bells\":" << run.bellsAtWait << "}";
    return json.str();
}

std::vector<Scenario> scenarios() {
    const Events menu = typed("\r");
    return {
        {"title screen", {}, &finishedTitleScreen},
        {"main menu", menu, &finishedMainMenu},
        {"screen 1: power from current and voltage", menu + typed("1\r2\r3\r"),
         &powerFromTwoAmpsAndThreeVolts},
        {"screen 4: current from power and voltage", menu + typed("4\r1\r4\r"),
         &currentFromOneWattAndFourVolts},
        {"screen 8: watthours from power and time", menu + typed("8\r250\r4\r"),
         &watthoursFrom250WattsFor4Hours},
        {"wrong-selection notice", menu + typed("11\r"), nullptr},
        {"Redo from start", menu + typed("1,2\r"), nullptr},
        {"refusal of a negative value", menu + typed("1\r-2\r"), nullptr},
        // Ctrl-W types its symbol, Ctrl-N goes to the end, Ctrl-T shows the
        // key labels, and Ctrl-PgUp, Ctrl-PgDn and Ctrl-Tab beep.
        {"keys the browser keeps, by their buttons",
         menu + typed("1") + ctrlPressed('w') + pressed("Home") + ctrlPressed('n') +
             ctrlPressed('t') + pressed("PageUp", true) + pressed("PageDown", true) +
             pressed("Tab", true),
         nullptr},
        {"break by Ctrl-C", menu + typed("1\r12") + ctrlPressed('c'), nullptr},
        {"break by the Pause key", menu + typed("1\r12") + pressed("Pause"), nullptr},
        {"overflow", menu + typed("1\r1E39\r"), nullptr},
        {"exit", menu + typed("10\r"), nullptr},
    };
}

std::string sessionJson() {
    const KeyScript script = longSession();
    std::vector<Key> keys;
    Events events;
    // Keys and events grow together, so a checkpoint's keyCount cuts both lists at the same place.
    for (const ScriptKey& key : script.keys()) {
        keys.push_back(key.key);
        events.push_back(checkedBrowserKeyOf(key.key));
    }
    std::string checkpoints;
    for (const Checkpoint& checkpoint : script.checkpoints()) {
        const std::vector<Key> upTo(
            keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(checkpoint.keyCount));
        // Each checkpoint is played from the start with the keys up to it: a keyCount of 40 runs
        // the first 40 keys, whatever earlier checkpoints ran. This shows the frame where the
        // program waits after just those keys.
        const HeadlessScript run = runScript(upTo);
        // A checkpoint after which the program has already ended has no waiting frame, so its
        // final frame is given instead.
        checkpoints +=
            (checkpoints.empty() ? "" : ",\n") + std::string("{\"name\":") +
            jsonString(checkpoint.name) + ",\"keyCount\":" + std::to_string(checkpoint.keyCount) +
            ",\"frame\":" + frameJson(run.waitingFrame ? *run.waitingFrame : run.finalFrame) +
            ",\"stop\":" + jsonString(run.stop) + "}";
    }
    return "{\"keys\":" + eventsJson(events) + ",\"checkpoints\":[" + checkpoints + "]}";
}

}  // namespace
}  // namespace tasvenko::testing

int main() {
    using namespace tasvenko::testing;
    std::string pictureChars;
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
    for (int code = 0; code < 256; ++code)
        pictureChars += pictureChar(static_cast<std::uint8_t>(code));
    std::string all;
    for (const Scenario& scenario : scenarios()) {
        all += (all.empty() ? "" : ",\n") + scenarioJson(scenario);
    }
    // All the JSON is built before anything is printed, the session included, since arguments are
    // evaluated before the call. A failed check thus exits with status 1 and leaves standard
    // output empty, not half written.
    std::printf("{\"pictureChars\":%s,\n\"scenarios\":[\n%s],\n\"session\":%s}\n",
                jsonString(pictureChars).c_str(), all.c_str(), sessionJson().c_str());
}
