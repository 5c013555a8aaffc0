#include "core/screen/teletype.hpp"

namespace tasvenko {

namespace {

class Teletype {
  public:
    explicit Teletype(TextScreen& screen)
        : screen_(screen), row_(screen.cursorRow()), column_(screen.cursorColumn()) {
        // A text that ended in column 80 leaves the pending wrap; a teletype has
        // none, so it stands on column 1 of the next row before it writes.
        if (column_ == pendingWrapColumn) newLine();
    }
    ~Teletype() { screen_.placeCursor(row_, column_); }

    void type(char byte) {
        switch (byte) {
            case '\r': column_ = 1; break;
            case '\n': lineFeed(); break;
            default: printable(static_cast<std::uint8_t>(byte)); break;
        }
    }

  private:
    void printable(std::uint8_t code) {
        screen_.placeCursor(row_, column_);
        screen_.typeKeepingColors(code);
        if (column_ == screenColumns) {
            newLine();
        } else {
            ++column_;
        }
    }
    void newLine() {
        column_ = 1;
        lineFeed();
    }
    void lineFeed() {
        if (row_ == screenRows) {
            screen_.scrollWholeScreen();
        } else {
            ++row_;
        }
    }

    TextScreen& screen_;
    int row_;
    int column_;
};

}  // namespace

void typeOnScreen(TextScreen& screen, std::string_view bytes) {
    Teletype teletype(screen);
    for (char byte : bytes) teletype.type(byte);
}

}  // namespace tasvenko
