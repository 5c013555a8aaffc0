#include "platform/windows/windows_platform.hpp"

#include <string_view>

namespace tasvenko {
namespace {

// A handle of the console itself: a file, a pipe and the NUL device are not.
bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR &&
           GetConsoleMode(handle, &mode);
}

// Writes everything, through partial writes; a reader that has gone is no
// failure of the program's own.
void writeAll(HANDLE handle, std::string_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        const DWORD size = static_cast<DWORD>(text.size());
        if (!WriteFile(handle, text.data(), size, &written, nullptr) || written == 0) return;
        text.remove_prefix(written);
    }
}

}  // namespace

WindowsPlatform::WindowsPlatform()
    : standardInput_(GetStdHandle(STD_INPUT_HANDLE)),
      standardOutput_(GetStdHandle(STD_OUTPUT_HANDLE)),
      inputIsConsole_(isConsole(standardInput_)),
      outputIsConsole_(isConsole(standardOutput_)),
      windowsConsole_(takeOverConsole()),
      console_(chooseKeys(), display(), streams()) {}

WindowsPlatform::~WindowsPlatform() {
    if (windowsConsole_) windowsConsole_->restore();
}

std::unique_ptr<WindowsConsole> WindowsPlatform::takeOverConsole() {
    std::unique_ptr<WindowsConsole> console = WindowsConsole::open();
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
    return streamKeys_.emplace(standardInput_);
}

ConsoleStreams WindowsPlatform::streams() const {
    ConsoleStreams streams;
    streams.inputIsConsole = keysFromConsole();
    streams.outputIsConsole = windowsConsole_ && outputIsConsole_;
    HANDLE output = standardOutput_;
    streams.writeStandardOutput = [output](std::string_view text) { writeAll(output, text); };
    return streams;
}

void WindowsPlatform::finish() {
    console_.present();
    if (windowsConsole_) windowsConsole_->restore();
}

}  // namespace tasvenko
