#pragma once
// Reads what the program wrote to its terminal and lists everything in it that
// the renderer never sends: an escape sequence outside the renderer's set
// (platform/terminal/renderer.cpp lists it), a control byte other than the bell, or
// a byte that is not part of well-formed UTF-8 text (any byte above 127 where
// the terminal takes ASCII, a C1 control where it takes Latin-1). Input that reached the terminal
// raw would show up here. The renderer's own tests hold its frames to the same language.

#include <string>
#include <string_view>

#include "core/text/character_set.hpp"

namespace tasvenko::testing {

struct OutputRules {
    bool bell = true;  // BEL may stand between frames (the program's output; a frame has none)
    CharacterSet glyphs = CharacterSet::utf8;  // what bytes above 127 may be
};

// Empty when every byte belongs to the renderer's language; otherwise the
// first few foreign bytes, each with its offset, in hex.
std::string foreignOutput(std::string_view output, OutputRules rules = {});

}  // namespace tasvenko::testing
