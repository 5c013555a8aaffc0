#pragma once
// UTF-8 to UTF-16, for the console's wide-character calls: what they show
// does not depend on the console's code page. A malformed sequence becomes
// U+FFFD, as one character.

#include <string>
#include <string_view>

namespace tasvenko {

void appendUtf16(std::string_view utf8, std::u16string& out);

}  // namespace tasvenko
