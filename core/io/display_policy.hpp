#pragma once
// DisplayPolicy: what every display does with the screen, whatever it writes
// with. It keeps what the window shows (ShownFrame), decides between the
// screen and the size notice, draws everything anew after a change of the
// window, and names the stop in a window too small for the screen. A display
// implements FrameWriter, the few things only it knows how to write (bytes
// for a terminal, cells for a console or a page), and owns a policy that
// tells it what to write.

#include <string>
#include <string_view>
#include <vector>

#include "core/io/window_size.hpp"
#include "core/screen/shown_frame.hpp"
#include "core/screen/text_screen.hpp"

namespace tasvenko {

class FrameWriter {
  public:
    // The window has this size now; nothing of what it shows is known.
    virtual void resetWindow(WindowSize size) = 0;
    // Before a frame over contents that are not known: clears the window.
    virtual void startFullFrame() = 0;
    // A run of `count` changed cells of one row, from `column`.
    virtual void drawRun(int row, int column, const Cell* cells, int count) = 0;
    // After the runs of a frame: the screen's cursor, and whether it differs
    // from the cursor shown (unknown counts as different).
    virtual void endFrame(const FrameCursor& cursor, bool cursorChanged) = 0;
    // In place of the screen: the window cleared and `lines` from its first
    // line in the window's own colours, no cursor.
    virtual void drawNotice(const std::vector<std::string>& lines) = 0;
    // The end, in a window too small for the screen: the window cleared, and
    // `stopLine` (when not empty) alone on its first line; the cursor after
    // it, in the window's own shape, so that what runs next starts there.
    virtual void drawEnd(std::string_view stopLine) = 0;

  protected:
    ~FrameWriter() = default;
};

class DisplayPolicy {
  public:
    // `known`: the window starts out showing a fresh screen (see ShownFrame).
    DisplayPolicy(FrameWriter& writer, WindowSize size, bool known)
        : writer_(writer), size_(size), shown_(known) {}
    DisplayPolicy(const DisplayPolicy&) = delete;
    DisplayPolicy& operator=(const DisplayPolicy&) = delete;

    // The screen where it fits, else the size notice (written once, until
    // something changes it); then what changed since the last frame.
    void present(const TextScreen& screen);
    // Nothing shown is known any more: the next frame draws everything (or
    // the notice) at this size.
    void windowChanged(WindowSize size);
    // The program stopped with `line` (see Display::stopShown): the notice
    // names it from the next frame on.
    void stopShown(std::string_view line, bool keyAwaited);
    // After the last frame: a window showing the notice gives way to the
    // stop's line alone; a screen that fits stays as it is.
    void finish();

    WindowSize size() const { return size_; }
    const ShownFrame& shown() const { return shown_; }

  private:
    std::vector<std::string> noticeLines() const;

    FrameWriter& writer_;
    WindowSize size_;
    ShownFrame shown_;
    bool noticeShown_ = false;
    std::string stopLine_;  // empty while the program runs
    bool keyAwaited_ = false;
};

}  // namespace tasvenko
