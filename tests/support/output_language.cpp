/*
 * One forward pass takes a control sequence, a character or a single byte at a time, and each
 * branch moves the index past what it has judged. An escape sequence is cut into parameters,
 * intermediates and a final byte, which are matched together against a fixed list. Other bytes are
 * judged by value and, above 127, by the glyph set in the rules. Findings go through one local
 * function that shares the report and its counter with the loop, so the report stays empty unless
 * something was noted.
 */
#include "support/output_language.hpp"

#include <cstdint>
#include <iomanip>
#include <sstream>
#include <vector>

#include "core/text/utf8.hpp"

namespace tasvenko::testing {
namespace {

bool allDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Empty fields are kept, so there is at least one part: "" gives one empty part and "1;" gives "1"
// and an empty one. The parts are views into the caller's text.
std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t semicolon = text.find(';', start);
        parts.push_back(text.substr(start, semicolon - start));
        if (semicolon == std::string_view::npos) return parts;
        start = semicolon + 1;
    }
}

// Gives -1 for anything but one to three digits. The length limit also keeps std::stoi from
// overflowing.
int number(std::string_view digits) {
    if (digits.empty() || digits.size() > 3 || !allDigits(digits)) return -1;
    return std::stoi(std::string(digits));
}

bool knownRendition(std::string_view parameters) {
    std::vector<std::string_view> parts = split(parameters);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // An empty field counts as 0; an unreadable one becomes -1, which no range below accepts.
        int value = parts[i].empty() ? 0 : number(parts[i]);
        if (value == 38 || value == 48) {
            // The bound is tested first, since the marker and three components are read from the
            // next four parts. In "38;2;255;0;10" i is 0 and i + 4 is 4, the last part.
            if (i + 4 >= parts.size() || number(parts[i + 1]) != 2) return false;
            for (std::size_t k = i + 2; k <= i + 4; ++k) {
                int component = number(parts[k]);
                if (component < 0 || component > 255) return false;
            }
            // The loop's own increment then steps past the last component.
            i += 4;
            continue;
        }
        bool known = value == 0 || value == 5 || value == 25 || (value >= 30 && value <= 37) ||
                     (value >= 40 && value <= 47) || (value >= 90 && value <= 97);
        if (!known) return false;
    }
    return true;
}

bool knownControlSequence(std::string_view parameters, std::string_view intermediates, char final) {
    if (intermediates == " ") {
        return final == 'q' && (parameters == "0" || parameters == "2" || parameters == "4");
    }
    if (!intermediates.empty()) return false;
    switch (final) {
        case 'h':
        case 'l': return parameters == "?7" || parameters == "?25";
        case 'm': return knownRendition(parameters);
        case 'J': return parameters == "2";
        case 'H': {
            // Row and column, either left out when it is 1: "", "r", ";c", "r;c".
            std::vector<std::string_view> parts = split(parameters);
            if (parts.size() > 2) return false;
            for (std::string_view part : parts)
                if (!part.empty() && number(part) <= 0) return false;
            // A trailing empty column is refused: "5;" and ";" fail, while "", "5" and ";7" pass.
            return parts.size() == 1 || !parts[1].empty();
        }
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'E':
        case 'F':
        case 'G':
        case 'd': return parameters.empty() || number(parameters) > 0;
        default: return false;
    }
}

// The length of the well-formed UTF-8 character at `at` whose code point is
// not a C1 control, or 0.
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data()) + at;
    const Utf8Decoding utf8 = decodeUtf8(bytes, text.size() - at);
    const bool c1Control = utf8.character >= 0x80 && utf8.character <= 0x9F;
    // A one-byte character gives 0 too, but the caller has dealt with those before it asks.
    return utf8.status == Utf8Status::complete && utf8.length > 1 && !c1Control ? utf8.length : 0;
}

}  // namespace

std::string foreignOutput(std::string_view output, OutputRules rules) {
    std::ostringstream report;
    int count = 0;
    auto note = [&](std::size_t at, std::size_t length, const char* what) {
        // Counting goes on after the tenth finding for the closing line: twelve findings print ten
        // lines and "... 12 in all".
        if (++count > 10) return;
        report << "at byte " << at << ", " << what << ":";
        // The length may reach past the end, as it does for an escape that is the last byte.
        for (std::size_t i = at; i < at + length && i < output.size(); ++i) {
            report << ' ' << std::hex << std::setw(2) << std::setfill('0')
                   << static_cast<int>(static_cast<std::uint8_t>(output[i])) << std::dec;
        }
        report << "\n";
    };
    std::size_t i = 0;
    while (i < output.size()) {
        auto byte = static_cast<std::uint8_t>(output[i]);
        if (byte == 0x1B) {
            if (i + 1 >= output.size() || output[i + 1] != '[') {
                note(i, 2, "escape that is no CSI");
                // Only the escape is skipped, so the byte after it is still judged by itself.
                i += 1;
                continue;
            }
            std::size_t p = i + 2;
            while (p < output.size() && output[p] >= 0x30 && output[p] <= 0x3F) ++p;
            std::size_t q = p;
            while (q < output.size() && output[q] >= 0x20 && output[q] <= 0x2F) ++q;
            // A byte above 127 fails here whether char is signed or not.
            if (q >= output.size() || output[q] < 0x40 || output[q] > 0x7E) {
                note(i, q - i + 1, "unfinished control sequence");
                // Reading resumes at the byte that broke the sequence, as it may be the escape
                // that begins the next one.
                i = q;
                continue;
            }
            if (!knownControlSequence(output.substr(i + 2, p - i - 2), output.substr(p, q - p),
                                      output[q])) {
                note(i, q - i + 1, "control sequence the renderer does not send");
            }
            i = q + 1;
        } else if ((byte == 0x07 && rules.bell) || (byte >= 0x20 && byte < 0x7F)) {
            ++i;
        } else if (byte < 0x20 || byte == 0x7F) {
            note(i, 1, "control byte");
            ++i;
        } else if (rules.glyphs == CharacterSet::ascii) {
            note(i, 1, "byte above 127 where the terminal takes ASCII");
            ++i;
        } else if (rules.glyphs == CharacterSet::latin1) {
            if (byte < 0xA0) note(i, 1, "C1 control where the terminal takes Latin-1");
            ++i;
        } else {
            std::size_t length = utf8Length(output, i);
            if (length == 0) {
                note(i, 1, "byte outside well-formed UTF-8 text");
                // Moving on by one byte finds the next well-formed character again; a character
                // cut short is noted once for each of its bytes.
                length = 1;
            }
            i += length;
        }
    }
    if (count > 10) report << "... " << count << " in all\n";
    return report.str();
}

}  // namespace tasvenko::testing
