// What the page's script asks of the program's side: the meaning of a
// keyboard event, the keys of a pasted text, and the glyphs and colours to
// draw cells with, so the page keeps no copy of the code page or the palette.
// None of these touches the running program, so the script may call them
// while the program waits for a key.

#include <emscripten.h>

#include <cstdint>
#include <string_view>

#include "core/screen/palette.hpp"
#include "core/text/cp437.hpp"
#include "platform/web/key_event.hpp"

namespace {

// The modifier flags as the script packs them.
enum Modifier : int { ctrl = 1, alt = 2, shift = 4, meta = 8, altGraph = 16 };

std::string_view textAt(const char* utf8, int length) {
    return {utf8, static_cast<std::size_t>(length)};
}

}  // namespace

extern "C" {

// The encoded key (see encodeKey), or -1 when the browser keeps the event.
EMSCRIPTEN_KEEPALIVE int keyOfPageEvent(const char* key, int keyLength, const char* code,
                                        int codeLength, int modifiers) {
    tasvenko::KeyEvent event;
    event.key = textAt(key, keyLength);
    event.code = textAt(code, codeLength);
    event.ctrl = (modifiers & ctrl) != 0;
    event.alt = (modifiers & alt) != 0;
    event.shift = (modifiers & shift) != 0;
    event.meta = (modifiers & meta) != 0;
    event.altGraph = (modifiers & altGraph) != 0;
    return tasvenko::encodeKey(tasvenko::keyOfEvent(event));
}

// The keys of a text as encodeKey gives them, into `keys`, which has room for
// `length` of them (every key takes a byte of the text at least); returns how
// many there are.
EMSCRIPTEN_KEEPALIVE int keysOfPageText(const char* utf8, int length, int* keys) {
    int count = 0;
    for (tasvenko::Key key : tasvenko::keysOfText(textAt(utf8, length))) {
        keys[count++] = tasvenko::encodeKey(key);
    }
    return count;
}

EMSCRIPTEN_KEEPALIVE int glyphOfCode(int code) {
    return static_cast<int>(tasvenko::cp437ToUnicode(static_cast<std::uint8_t>(code)));
}

// 0xRRGGBB.
EMSCRIPTEN_KEEPALIVE int rgbOfColour(int pcColour) {
    const tasvenko::RgbColor rgb = tasvenko::vgaColorOf(pcColour);
    return rgb.red << 16 | rgb.green << 8 | rgb.blue;
}
}
