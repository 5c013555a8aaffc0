/*
 * Simulates the Windows console in memory for tests. Key events and window changes wait in one
 * queue, which waitForInput, inputCount and readInput look at; when it is empty, waiting or
 * reading runs the next idle action a test has queued, and when none is left the console counts as
 * gone, so a program ends instead of hanging. Drawn text lands in a terminal emulator for
 * VirtualTerminalConsole and in a plain array of cells for LegacyConsole. The first getMode saves
 * the modes and the cursor, and leftChanged later reports what differs from them.
 */
#include "simulated_console.hpp"

#include <cstring>
#include <sstream>
#include <thread>

#include "core/text/cp437.hpp"
#include "core/text/utf8.hpp"
#include "support/pty/restore_check.hpp"
#include "support/pty/terminal_pictures.hpp"
#include "support/screen_picture.hpp"

namespace tasvenko::testing {
namespace {

// The handles the simulation gives out.
ConsoleHandle handleOf(std::uintptr_t number) {
    return reinterpret_cast<ConsoleHandle>(number);
}
// The numbers are compared, not dereferenced. They must differ from each other, and none may be 0,
// because a null handle means there is no console.
const ConsoleHandle consoleInputHandle = handleOf(1);
const ConsoleHandle consoleOutputHandle = handleOf(2);
const ConsoleHandle standardInputHandle = handleOf(11);
const ConsoleHandle standardOutputHandle = handleOf(12);
const ConsoleHandle standardErrorHandle = handleOf(13);

// Joins surrogate pairs before encoding, as half a pair is no character: 0xD83D and 0xDE00 give
// 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
std::string utf8Of(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The length test keeps a first half at the very end from reading past the text.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        appendUtf8(c, out);
    }
    return out;
}

// Equal modes give an empty string, so callers append the result without asking, and an empty
// report means that nothing differs.
std::string modeDifference(const char* what, std::uint32_t start, std::uint32_t now) {
    if (start == now) return "";
    std::ostringstream report;
    report << what << " mode left 0x" << std::hex << now << ", was 0x" << start << "\n";
    return report.str();
}

// The virtual key of a letter is its capital, so 'a' gets 'A'; other characters use their own
// code. The modifier state keeps its default, even for a capital letter.
ConsoleKeyEvent keyOfAscii(char c, bool down) {
    ConsoleKeyEvent key;
    key.keyDown = down;
    key.character = static_cast<char16_t>(c);
    key.virtualKey = c == '\r'                ? virtual_key::enter
                     : (c >= 'a' && c <= 'z') ? static_cast<std::uint16_t>(c - 'a' + 'A')
                                              : static_cast<std::uint16_t>(c);
    return key;
}

// PC colour to the terminal's colour order.
constexpr int ansiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

SimulatedConsole::SimulatedConsole(int rows, int columns) : rows_(rows), columns_(columns) {}

void SimulatedConsole::type(std::string_view text) {
    for (char c : text) {
        press(keyOfAscii(c, true));
    }
}

// Queues a press and a release whatever keyDown says, so typing 700 characters makes 1400 events.
// The release keeps the character and the modifiers; writeInput queues a single event instead.
void SimulatedConsole::press(const ConsoleKeyEvent& key) {
    ConsoleInput record;
    record.kind = ConsoleInput::Kind::key;
    record.key = key;
    record.key.keyDown = true;
    input_.push_back(record);
    record.key.keyDown = false;
    input_.push_back(record);
}

// Without the event the size changes silently, and a program finds out only by asking bufferInfo.
void SimulatedConsole::resizeWindow(int rows, int columns, bool withEvent) {
    rows_ = rows;
    columns_ = columns;
    if (withEvent) {
        ConsoleInput record;
        record.kind = ConsoleInput::Kind::windowBufferSize;
        input_.push_back(record);
    }
}

// Windows calls a control handler on a thread of its own, and so does this. The join makes the
// answer, and whatever the handler wrote, visible to the caller. With no handler installed the
// event counts as not handled.
bool SimulatedConsole::sendControlEvent(std::uint32_t event) {
    bool handled = false;
    std::thread system([&] { handled = controlHandler_ && controlHandler_(event); });
    system.join();
    // After a close, log-off or shut-down the system ends the process: its
    // console is gone.
    if (!handled) gone_ = true;
    return handled;
}

// Runs the installed filter on the caller's thread and passes its answer on; -1 also stands for no
// filter at all.
long SimulatedConsole::crash() {
    return crashFilter_ ? crashFilter_() : -1;
}

std::string SimulatedConsole::leftChanged() const {
    std::string report;
    // Without a first getMode there is no saved state to compare with, so the report stays empty.
    if (!started_) return report;
    report += modeDifference("input", startInputMode_, inputMode);
    report += modeDifference("output", startOutputMode_, outputMode);
    if (!(cursor == startCursor_)) report += "cursor size or visibility left changed\n";
    return report;
}

// An empty result means that the screen matches. Only what was found is reported, not what was
// expected. A hidden cursor always counts as a difference, so this suits screens that should show
// one.
std::string SimulatedConsole::differences(const ExpectedScreen& expected) const {
    std::string report;
    if (textPicture() != expected.picture()) report += "text:\n" + textPicture();
    if (colourPicture() != expected.colourPicture()) report += "colours:\n" + colourPicture();
    const ConsolePlace place = cursorInWindow();
    if (place.row != expected.cursorRow || place.column != expected.cursorColumn) {
        report +=
            "cursor at " + std::to_string(place.row) + "," + std::to_string(place.column) + "\n";
    }
    if (!cursorShown()) report += "cursor hidden\n";
    return report;
}

// A stream that is a character device leads to the console while there is one, and output and
// error then share a handle because they share a screen. Redirected, or without a console, each
// stream has its own handle, which fileOf turns into its file.
ConsoleHandle SimulatedConsole::standardHandle(StandardStream stream) {
    switch (stream) {
        case StandardStream::input:
            return standardInput.kind == FileKind::character && hasConsole ? consoleInputHandle
                                                                           : standardInputHandle;
        case StandardStream::output:
            return standardOutput.kind == FileKind::character && hasConsole ? consoleOutputHandle
                                                                            : standardOutputHandle;
        case StandardStream::error:
            return standardError.kind == FileKind::character && hasConsole ? consoleOutputHandle
                                                                           : standardErrorHandle;
    }
    return nullptr;
}

// Looks at hasConsole on each call, so handles given out earlier stop working once a test takes
// the console away.
bool SimulatedConsole::isConsoleHandle(ConsoleHandle handle) const {
    return hasConsole && (handle == consoleInputHandle || handle == consoleOutputHandle);
}

// Null for the console's own handles too, so the file calls fail on them; the console is reached
// through readInput and write.
SimulatedFile* SimulatedConsole::fileOf(ConsoleHandle handle) {
    if (handle == standardInputHandle) return &standardInput;
    if (handle == standardOutputHandle) return &standardOutput;
    if (handle == standardErrorHandle) return &standardError;
    return nullptr;
}

FileKind SimulatedConsole::fileKind(ConsoleHandle file) {
    // Asked first, because fileOf does not know the console handles and they would come out as
    // unknown.
    if (isConsoleHandle(file)) return FileKind::character;
    const SimulatedFile* simulated = fileOf(file);
    return simulated ? simulated->kind : FileKind::unknown;
}

std::u16string SimulatedConsole::pipeName(ConsoleHandle pipe) {
    const SimulatedFile* simulated = fileOf(pipe);
    return simulated && simulated->kind == FileKind::pipe ? simulated->pipeName : u"";
}

bool SimulatedConsole::readFile(ConsoleHandle file, void* bytes, std::uint32_t size,
                                std::uint32_t& got) {
    SimulatedFile* simulated = fileOf(file);
    if (!simulated) return false;
    // Capped at what is left, so the read position cannot pass the end: with 10 bytes, 8 of them
    // read, a request for 5 gets 2. At the end the call succeeds with 0 bytes, as ReadFile does at
    // the end of a file.
    got = static_cast<std::uint32_t>(
        std::min<std::size_t>(size, simulated->bytes.size() - simulated->read));
    std::memcpy(bytes, simulated->bytes.data() + simulated->read, got);
    simulated->read += got;
    return true;
}

bool SimulatedConsole::writeFile(ConsoleHandle file, const void* bytes, std::uint32_t size,
                                 std::uint32_t& written) {
    SimulatedFile* simulated = fileOf(file);
    if (!simulated) return false;
    // Kept apart from the bytes to be read, so output does not come back as input.
    simulated->written.append(static_cast<const char*>(bytes), size);
    written = size;
    return true;
}

// Only looks: the read position stays, and asking again gives the same number.
bool SimulatedConsole::bytesInPipe(ConsoleHandle pipe, std::uint32_t& available) {
    SimulatedFile* simulated = fileOf(pipe);
    if (!simulated) return false;
    available = static_cast<std::uint32_t>(simulated->bytes.size() - simulated->read);
    return true;
}

ConsoleHandle SimulatedConsole::openConsoleInput() {
    return hasConsole ? consoleInputHandle : nullptr;
}

ConsoleHandle SimulatedConsole::openConsoleOutput() {
    return hasConsole ? consoleOutputHandle : nullptr;
}

bool SimulatedConsole::getMode(ConsoleHandle console, std::uint32_t& mode) {
    if (!isConsoleHandle(console)) return false;
    // Both modes and the cursor are saved at the first question, whichever handle it is about. A
    // program must therefore ask before it changes anything, or its own change would pass for the
    // starting state.
    if (!started_) {
        started_ = true;
        startInputMode_ = inputMode;
        startOutputMode_ = outputMode;
        startCursor_ = cursor;
    }
    mode = console == consoleInputHandle ? inputMode : outputMode;
    return true;
}

bool SimulatedConsole::setMode(ConsoleHandle console, std::uint32_t mode) {
    if (!isConsoleHandle(console)) return false;
    // Recorded before the rules below apply, so a test sees each mode asked for, including one
    // that is refused.
    modesSet.push_back(mode);
    if (console == consoleInputHandle) {
        // Without the extended flags, quick edit and insert stay as they were.
        constexpr std::uint32_t extended = console_mode::quickEditMode | console_mode::insertMode;
        if (!(mode & console_mode::extendedFlags)) {
            // Everything but the two bits comes from the request: if quick edit is on and the
            // request omits both it and the extended flags, it stays on.
            mode = (mode & ~extended) | (inputMode & extended);
        }
        inputMode = mode;
        return true;
    }
    // A refusal leaves the output mode as it was; this is how a program learns that virtual
    // terminal processing is missing.
    if (!acceptsOutputMode(mode)) return false;
    outputMode = mode;
    return true;
}

bool SimulatedConsole::getCursor(ConsoleHandle output, ConsoleCursor& got) {
    if (output != consoleOutputHandle) return false;
    got = cursor;
    return true;
}

// The size is the share of the cell that is filled, in percent, so 0 is refused; hiding goes
// through the visible flag. A refused call changes nothing.
bool SimulatedConsole::setCursor(ConsoleHandle output, const ConsoleCursor& set) {
    if (output != consoleOutputHandle || set.size < 1 || set.size > 100) return false;
    cursor = set;
    return true;
}

bool SimulatedConsole::bufferInfo(ConsoleHandle output, ConsoleBufferInfo& info) {
    if (output != consoleOutputHandle) return false;
    // Counts the questions, so a test can check how often a program looks at the window.
    ++windowLooks;
    info.cursor = cursorPlace();
    info.attributes = 0x07;
    info.windowLeft = 0;
    info.windowTop = 0;
    // The edges are inclusive: a window of 80 columns has its right edge at 79.
    info.windowRight = columns_ - 1;
    info.windowBottom = rows_ - 1;
    return true;
}

bool SimulatedConsole::write(ConsoleHandle output, const char16_t* text, std::uint32_t size,
                             std::uint32_t& written) {
    if (output != consoleOutputHandle) return false;
    writeText(std::u16string_view(text, size));
    written = size;
    return true;
}

// With processed output on, the bell, carriage return, line feed and backspace act. With it off
// they are drawn, like the other codes below 32, as their code page 437 glyphs.
void SimulatedConsole::writeAsCharacters(std::u16string_view text) {
    const bool processed = (outputMode & console_mode::processedOutput) != 0;
    for (const char16_t c : text) {
        if (processed && c == u'\a') {
            ++bells;
        } else if (processed && c == u'\r') {
            carriageReturn();
        } else if (processed && c == u'\n') {
            lineFeed();
        } else if (processed && c == u'\b') {
            backspace();
        } else if (c < 32) {
            putGlyph(static_cast<char16_t>(cp437ToUnicode(static_cast<std::uint8_t>(c))));
        } else {
            putGlyph(c);
        }
    }
}

bool SimulatedConsole::runIdleAction() {
    if (idle_.empty()) return false;
    // Taken out of the queue before it runs, so an action may queue another or wait for input
    // itself without being started twice.
    const std::function<void()> action = std::move(idle_.front());
    idle_.pop_front();
    action();
    return true;
}

// True also when the console is gone: the caller then goes on to read, and the failing read tells
// it so.
bool SimulatedConsole::waitForInput(ConsoleHandle input, std::chrono::milliseconds timeout) {
    ++inputCalls;
    if (input != consoleInputHandle) return false;
    longestWait = std::max(longestWait, timeout);
    if (!input_.empty() || gone_) return true;
    // Nothing more will ever come: the wait ends as the console goes.
    if (!runIdleAction()) {
        gone_ = true;
        return true;
    }
    if (!input_.empty()) return true;
    // Time is only counted, nobody sleeps. This is reached when an idle action ran but brought no
    // input, so the wait ran out.
    elapsed += timeout;
    return false;
}

// Runs no idle action, so a program that only polls the count does not move the test's script
// forward.
bool SimulatedConsole::inputCount(ConsoleHandle input, std::uint32_t& count) {
    ++inputCalls;
    if (input != consoleInputHandle || gone_) return false;
    count = static_cast<std::uint32_t>(input_.size());
    return true;
}

bool SimulatedConsole::readInput(ConsoleHandle input, ConsoleInput* records, std::uint32_t size,
                                 std::uint32_t& got) {
    ++inputCalls;
    if (input != consoleInputHandle) return false;
    // Stands for the blocking of the real call: idle actions run until one brings input or ends
    // the console, and when none is left the console goes and the read fails.
    while (input_.empty() && !gone_) {
        if (!runIdleAction()) gone_ = true;
    }
    // Once the console is gone, events still in the queue are not delivered.
    if (gone_) return false;
    got = 0;
    while (got < size && !input_.empty()) {
        records[got++] = input_.front();
        input_.pop_front();
    }
    return true;
}

// Queues the event exactly as given, with no release added. It does not count as an input call, so
// a test can use it without disturbing that number.
bool SimulatedConsole::writeInput(ConsoleHandle input, const ConsoleKeyEvent& key) {
    if (input != consoleInputHandle || gone_) return false;
    ConsoleInput record;
    record.kind = ConsoleInput::Kind::key;
    record.key = key;
    input_.push_back(record);
    return true;
}

// Answers like MapVirtualKeyW: a dead key comes back as its accent with deadKeyBit set, here
// always '^'. Dead keys are looked up first, so a letter can be made dead as well.
std::uint32_t SimulatedConsole::characterOfVirtualKey(std::uint16_t virtualKey) {
    for (const std::uint16_t dead : deadKeys) {
        if (dead == virtualKey) return deadKeyBit | '^';
    }
    return virtualKey >= 'A' && virtualKey <= 'Z' ? virtualKey : 0;
}

// The Windows 10 console.

VirtualTerminalConsole::VirtualTerminalConsole(int rows, int columns)
    : SimulatedConsole(rows, columns), vterm_(rows, columns) {}

void VirtualTerminalConsole::resizeWindow(int rows, int columns, bool withEvent) {
    SimulatedConsole::resizeWindow(rows, columns, withEvent);
    // The emulator keeps a size of its own and has to follow, or the pictures and the cursor would
    // belong to the old window.
    vterm_.resize(rows, columns);
}

// Adds what escape sequences can leave behind. sequences_ holds just the text written in virtual
// terminal mode, so what setCursor and writeCells feed to the emulator is not in it; the emulator
// itself is therefore asked about the cursor too.
std::string VirtualTerminalConsole::leftChanged() const {
    std::string report = SimulatedConsole::leftChanged();
    report += lastModeIs(sequences_, "\x1b[?25h", "\x1b[?25l", "cursor");
    report += lastModeIs(sequences_, "\x1b[?7h", "\x1b[?7l", "autowrap");
    report += lastRenditionIsReset(sequences_);
    if (!vterm_.cursorVisible()) report += "cursor hidden on the screen\n";
    if (vterm_.cursorShape() != VtermCursorShape::block) report += "cursor shape left changed\n";
    return report;
}

std::string VirtualTerminalConsole::textPicture() const {
    // Qualified, because the member of the same name hides the free function.
    return testing::textPicture(vterm_);
}

std::string VirtualTerminalConsole::colourPicture() const {
    return testing::colourPicture(vterm_);
}

// Counted from 1, like the expected screen; cursorPlace gives the same place counted from 0.
ConsolePlace VirtualTerminalConsole::cursorInWindow() const {
    return ConsolePlace{vterm_.cursorColumn(), vterm_.cursorRow()};
}

bool VirtualTerminalConsole::cursorShown() const {
    return vterm_.cursorVisible();
}

// The sequences and the cursor calls show and hide the one cursor.
bool VirtualTerminalConsole::setCursor(ConsoleHandle output, const ConsoleCursor& set) {
    // The base checks first, so a refused size does not reach the emulator either.
    if (!SimulatedConsole::setCursor(output, set)) return false;
    vterm_.feed(set.visible ? "\x1b[?25h" : "\x1b[?25l");
    return true;
}

void VirtualTerminalConsole::writeText(std::u16string_view text) {
    // In this mode an escape character is a glyph like any other, so the text goes character by
    // character.
    if (!(outputMode & console_mode::virtualTerminalProcessing)) {
        writeAsCharacters(text);
        return;
    }
    const std::string bytes = utf8Of(text);
    for (const char c : bytes) bells += c == '\a';
    sequences_ += bytes;
    vterm_.feed(bytes);
    // The text may have shown or hidden the cursor; copying that back keeps getCursor and
    // leftChanged in step with the screen.
    cursor.visible = vterm_.cursorVisible();
}

ConsolePlace VirtualTerminalConsole::cursorPlace() const {
    return ConsolePlace{vterm_.cursorColumn() - 1, vterm_.cursorRow() - 1};
}

void VirtualTerminalConsole::putGlyph(char16_t glyph) {
    std::string bytes;
    appendUtf8(glyph, bytes);
    vterm_.feed(bytes);
}

bool VirtualTerminalConsole::setCursorPlace(ConsoleHandle output, ConsolePlace place) {
    if (output != consoleOutputHandle) return false;
    // Places count from 0 and the sequence from 1, with the row first: row 2, column 4 becomes
    // 3;5.
    vterm_.feed("\x1b[" + std::to_string(place.row + 1) + ";" + std::to_string(place.column + 1) +
                "H");
    return true;
}

bool VirtualTerminalConsole::readCells(ConsoleHandle output, ConsoleCell* cells, int count,
                                       ConsolePlace place) {
    if (output != consoleOutputHandle) return false;
    for (int i = 0; i < count; ++i) {
        const VtermCell cell = vterm_.cell(place.row + 1, place.column + 1 + i);
        // A negative colour is the emulator's default and reads as 7 on 0, so a cell in default
        // colours gives 0x07. Colours 14 on 1 give 14 | 1 << 4 = 0x1E.
        const int foreground = cell.foreground < 0 ? 7 : cell.foreground;
        const int background = cell.background < 0 ? 0 : cell.background;
        cells[i] = ConsoleCell{static_cast<char16_t>(cell.character),
                               static_cast<std::uint16_t>(foreground | background << 4)};
    }
    return true;
}

// Drawn through the emulator, with the cursor put back: the console's own
// cells, not the program's output.
bool VirtualTerminalConsole::writeCells(ConsoleHandle output, const ConsoleCell* cells, int count,
                                        ConsolePlace place) {
    if (output != consoleOutputHandle) return false;
    // ESC 7 saves the cursor and ESC 8 at the end restores it. The literals are split because a
    // digit right after \x1b would be read as part of the hex number.
    std::string bytes =
        "\x1b"
        "7\x1b[" +
        std::to_string(place.row + 1) + ";" + std::to_string(place.column + 1) + "H";
    for (int i = 0; i < count; ++i) {
        const int foreground = cells[i].attributes & 0x0F;
        const int background = (cells[i].attributes >> 4) & 0x07;
        // 0x07 becomes a plain reset, which readCells turns back into 0x07. For 0x1E the
        // foreground is 14, so 90 + ansiOf[6] = 93, and the background is 1, so 40 + ansiOf[1] =
        // 44.
        bytes += cells[i].attributes == 0x07
                     ? std::string("\x1b[0m")
                     : "\x1b[0;" +
                           std::to_string((foreground > 7 ? 90 : 30) + ansiOf[foreground & 7]) +
                           ";" + std::to_string(40 + ansiOf[background]) + "m";
        appendUtf8(cells[i].character, bytes);
    }
    vterm_.feed(bytes +
                "\x1b[0m\x1b"
                "8");
    return true;
}

// The legacy console.

LegacyConsole::LegacyConsole(VirtualTerminalMode mode, int rows, int columns)
    : SimulatedConsole(rows, columns),
      virtualTerminal_(mode),
      cells_(static_cast<std::size_t>(bufferRows * bufferColumns)) {}

// Rows lie one after another, both numbers counted from 0. The index is not checked, so the caller
// has to keep the place inside the buffer.
ConsoleCell& LegacyConsole::at(ConsolePlace place) {
    return cells_[static_cast<std::size_t>(place.row * bufferColumns + place.column)];
}

ConsoleCell LegacyConsole::cell(int row, int column) const {
    return cells_[static_cast<std::size_t>(row * bufferColumns + column)];
}

// The picture counts from 1 and wants code page 437, while the cells count from 0 and hold UTF-16.
// A character without such a code shows as '?'.
std::string LegacyConsole::textPicture() const {
    return testing::textPicture([this](int row, int column) {
        const ConsoleCell c = cell(row - 1, column - 1);
        return PictureCell{unicodeToCp437(c.character).value_or('?'), c.attributes & 0xFF};
    });
}

std::string LegacyConsole::colourPicture() const {
    return testing::colourPicture([this](int row, int column) {
        const ConsoleCell c = cell(row - 1, column - 1);
        return PictureCell{unicodeToCp437(c.character).value_or('?'), c.attributes & 0xFF};
    });
}

// The row counts from 1, and the text ends at the window's edge, not at the buffer's.
std::string LegacyConsole::rowText(int row) const {
    std::string text;
    for (int column = 0; column < columns_; ++column)
        appendUtf8(cell(row - 1, column).character, text);
    return text;
}

ConsolePlace LegacyConsole::cursorInWindow() const {
    return ConsolePlace{place_.column + 1, place_.row + 1};
}

bool LegacyConsole::setCursorPlace(ConsoleHandle output, ConsolePlace place) {
    // The limit is the buffer, not the window. putGlyph indexes the cells with this place
    // unchecked, so it must stay inside; lineFeed and backspace stop at the edges for the same
    // reason.
    if (output != consoleOutputHandle || place.row < 0 || place.row >= bufferRows ||
        place.column < 0 || place.column >= bufferColumns) {
        return false;
    }
    place_ = place;
    return true;
}

bool LegacyConsole::readCells(ConsoleHandle output, ConsoleCell* cells, int count,
                              ConsolePlace place) {
    // A run has to end within its row: if the buffer has 80 columns, 10 cells from column 70 are
    // read and 11 are refused.
    if (output != consoleOutputHandle || place.column + count > bufferColumns) return false;
    for (int i = 0; i < count; ++i) cells[i] = cell(place.row, place.column + i);
    return true;
}

bool LegacyConsole::writeCells(ConsoleHandle output, const ConsoleCell* cells, int count,
                               ConsolePlace place) {
    if (output != consoleOutputHandle || place.column + count > bufferColumns) return false;
    // Sets the cells directly, colours included, and leaves the cursor where it is, unlike write.
    for (int i = 0; i < count; ++i) at({place.column + i, place.row}) = cells[i];
    return true;
}

// In the ignored variant the request succeeds and the bit is stored like any other.
bool LegacyConsole::acceptsOutputMode(std::uint32_t mode) const {
    return !(mode & console_mode::virtualTerminalProcessing) ||
           virtualTerminal_ == VirtualTerminalMode::ignored;
}

void LegacyConsole::putGlyph(char16_t glyph) {
    // Only the character changes; the cell keeps its colours.
    at(place_).character = glyph;
    if (place_.column + 1 < bufferColumns) {
        ++place_.column;
    } else if (outputMode & console_mode::wrapAtEndOfLine) {
        place_.column = 0;
        lineFeed();
    }
}

void LegacyConsole::lineFeed() {
    // The column stays, and on the last row nothing happens: this buffer does not scroll.
    if (place_.row + 1 < bufferRows) ++place_.row;
}

void LegacyConsole::backspace() {
    // Moves without erasing, and stops at the first column instead of going back to the row above.
    if (place_.column > 0) --place_.column;
}

}  // namespace tasvenko::testing
