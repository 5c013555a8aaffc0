// The whole program on any redirected standard input: it must end through one of
// its own ways out (the exit, a stop, a break) with status 0 or 255, never crash,
// hang or leave the screen model invalid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "console/console.hpp"
#include "console/error_stop.hpp"
#include "shell/main_loop.hpp"

namespace {

using namespace tasvenko;

// Redirected standard input: each byte a key, then the end of input for ever.
class ByteKeys : public KeySource {
  public:
    ByteKeys(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    Key readKey() override {
        if (next_ >= size_) return Key::of(KeyCode::endOfInput);
        std::uint8_t byte = data_[next_++];
        return byte == 0 ? Key::of(KeyCode::noCharacter) : Key::character(byte);
    }
    bool keyWaiting() override { return next_ < size_; }
    void discardTypeAhead() override {}

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
};

class UnseenDisplay : public Display {
  public:
    void present(const TextScreen&) override {}
    void bell() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses whether standard output is the screen or a file.
    const bool outputIsConsole = (data[0] & 1) != 0;
    ByteKeys keys(data + 1, size - 1);
    UnseenDisplay display;
    std::ostringstream out;
    Console console(
        keys, display,
        ConsoleStreams{false, outputIsConsole, [&out](std::string_view text) { out << text; }});
    int status = 0;
    try {
        MainLoop(console);
    } catch (const ProgramStop& stop) {
        status = runEndSequence(console, stop);
    }
    if (status != 0 && status != 255) std::abort();
    const TextScreen& screen = console.screen;
    if (screen.cursorRow() < 1 || screen.cursorRow() > 25 || screen.cursorColumn() < 1 ||
        screen.cursorColumn() > 81) {
        std::abort();
    }
    if (!outputIsConsole && status == 255 && out.str().rfind("\r\n", 0) != 0) std::abort();
    return 0;
}
