/*
 * Builds the console the program runs on from what is found at start-up. The constructor
 * classifies the standard handles, tries to take the console over, then picks a key source and a
 * display to fit the result. Those choices read windowsConsole_, so they depend on its place
 * before console_ in the class. At the end the last frame goes out before the saved modes return.
 */
#include "platform/windows/windows_platform.hpp"

#include <string_view>

#include "platform/windows/file_output.hpp"

namespace tasvenko {
namespace {

// A handle of the console itself: a file, a pipe and the NUL device are not.
bool isConsole(ConsoleApi& api, ConsoleHandle handle) {
    std::uint32_t mode = 0;
    // NUL is a character device too, so it is the failing mode query that rules it out; the mode
    // itself is not used.
    return handle && api.fileKind(handle) == FileKind::character && api.getMode(handle, mode);
}

}  // namespace

WindowsPlatform::WindowsPlatform(ConsoleApi& api)
    : api_(api),
      standardInput_(api.standardHandle(StandardStream::input)),
      standardOutput_(api.standardHandle(StandardStream::output)),
      inputIsConsole_(isConsole(api, standardInput_)),
      outputIsConsole_(isConsole(api, standardOutput_)),
      lastResort_(api),
      windowsConsole_(takeOverConsole()),
      console_(chooseKeys(), display(), streams()) {}

WindowsPlatform::~WindowsPlatform() {
    // Covers a platform destroyed without finish(); after finish() this restore does nothing.
    if (windowsConsole_) windowsConsole_->restore();
}

std::unique_ptr<WindowsConsole> WindowsPlatform::takeOverConsole() {
    std::unique_ptr<WindowsConsole> console = WindowsConsole::open(api_);
    if (!console || !console->takeOver()) return nullptr;
    return console;
}

Display& WindowsPlatform::display() {
    if (!windowsConsole_) return nullDisplay_;
    if (windowsConsole_->actsOnSequences()) {
        return terminalDisplay_.emplace(*windowsConsole_, TerminalCapabilities{},
                                        windowsConsole_->window().size);
    }
    return cellBufferDisplay_.emplace(*windowsConsole_);
}

KeySource& WindowsPlatform::chooseKeys() {
    if (keysFromConsole()) {
        return consoleKeys_.emplace(*windowsConsole_);
    }
    return redirectedKeys_.emplace(api_, standardInput_);
}

ConsoleStreams WindowsPlatform::streams() const {
    ConsoleStreams streams;
    streams.inputIsConsole = keysFromConsole();
    streams.outputIsConsole = windowsConsole_ && outputIsConsole_;
    ConsoleApi& api = api_;
    ConsoleHandle output = standardOutput_;
    // Holds the handle by value and the api by reference, so the api must outlive the streams.
    streams.writeStandardOutput = [&api, output](std::string_view text) {
        writeAllToFile(api, output, text);
    };
    return streams;
}

void WindowsPlatform::finish() {
    console_.finish();
    if (windowsConsole_) windowsConsole_->restore();
}

}  // namespace tasvenko
