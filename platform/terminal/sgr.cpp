/*
 * Builds the SGR sequence that takes a terminal from one pen to another. A pen unpacked from a
 * screen attribute goes to penChange, which writes the parameters from a full reset and, when the
 * old pen is known, also those for the differences alone, and sends the shorter list.
 */
#include "platform/terminal/sgr.hpp"

#include <array>

#include "core/screen/palette.hpp"

namespace tasvenko {
namespace {

// PC colours have blue in bit 0 and red in bit 2, ANSI the reverse: PC 1 (blue) becomes 4, PC 4
// (red) becomes 1.
constexpr std::array<int, 8> ansiOrder = {0, 4, 2, 6, 1, 5, 3, 7};

std::string rgbParameters(int selector, int pcColor) {
    RgbColor rgb = vgaColorOf(pcColor);
    return std::to_string(selector) + ";2;" + std::to_string(rgb.red) + ';' +
           std::to_string(rgb.green) + ';' + std::to_string(rgb.blue);
}

// Bright foregrounds use 90 to 97: bold as bright fails on many terminals.
std::string foregroundParameters(int pcColor, bool truecolor) {
    if (truecolor) return rgbParameters(38, pcColor);
    int base = pcColor < 8 ? 30 : 90;
    // PC 14 is bright: 14 % 8 = 6, which maps to 3, so 90 + 3 gives 93.
    return std::to_string(base + ansiColorOf(pcColor % 8));
}

std::string backgroundParameters(int pcColor, bool truecolor) {
    if (truecolor) return rgbParameters(48, pcColor);
    return std::to_string(40 + ansiColorOf(pcColor));
}

void appendParameter(std::string& parameters, const std::string& parameter) {
    if (!parameters.empty()) parameters += ';';
    parameters += parameter;
}

std::string incrementalParameters(const Pen& from, const Pen& to, bool truecolor) {
    std::string parameters;
    if (from.foreground != to.foreground) {
        appendParameter(parameters, foregroundParameters(to.foreground, truecolor));
    }
    if (from.background != to.background) {
        appendParameter(parameters, backgroundParameters(to.background, truecolor));
    }
    if (from.blink != to.blink) appendParameter(parameters, to.blink ? "5" : "25");
    return parameters;
}

std::string resetParameters(const Pen& to, bool truecolor) {
    // The leading 0 clears colours and blink, so default colours and a steady pen need no
    // parameter.
    std::string parameters = "0";
    if (to.foreground != terminalDefaultColor) {
        appendParameter(parameters, foregroundParameters(to.foreground, truecolor));
    }
    if (to.background != terminalDefaultColor) {
        appendParameter(parameters, backgroundParameters(to.background, truecolor));
    }
    if (to.blink) appendParameter(parameters, "5");
    return parameters;
}

}  // namespace

Pen penOf(std::uint8_t attr) {
    return Pen{foregroundOf(attr), backgroundOf(attr), blinks(attr)};
}

int ansiColorOf(ScreenColor pcColor) {
    return ansiOrder[static_cast<std::size_t>(pcColor & 7)];
}

std::string penChange(const std::optional<Pen>& from, const Pen& to, bool truecolor) {
    // Equal pens must stop here: their incremental list would be empty, and ESC [ m is a reset.
    if (from && *from == to) return {};
    std::string parameters = resetParameters(to, truecolor);
    if (from) {
        std::string incremental = incrementalParameters(*from, to, truecolor);
        // A tie keeps the reset. If both colours change and blink ends, "0;93;44" beats
        // "93;44;25".
        if (incremental.size() < parameters.size()) parameters = incremental;
    }
    return "\x1b[" + parameters + "m";
}

}  // namespace tasvenko
