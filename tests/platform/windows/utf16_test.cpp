/*
 * Feeds appendUtf16 well-formed, cut-off and malformed UTF-8 and compares the UTF-16 units it
 * leaves; each malformed stretch in the table becomes one U+FFFD, and the text around it survives.
 */
#include "platform/windows/utf16.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tasvenko {
namespace {

TEST(Utf16, FromUtf8OneToFourBytesAndMalformedInput) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"ASCII with a sequence", "\x1b[0mA", u"\x1b[0mA"},
        {"two bytes: e acute", "\xc3\xa9", u"\u00e9"},
        {"three bytes: double box corner and line", "\xe2\x95\x94\xe2\x95\x90", u"\u2554\u2550"},
        {"four bytes: a surrogate pair", "\xf0\x9f\x98\x80", u"\xd83d\xde00"},
        {"the last code point", "\xf4\x8f\xbf\xbf", u"\xdbff\xdfff"},
        {"a stray continuation byte", "a\x80z", u"a\ufffdz"},
        {"cut short at the end", "a\xe2\x95", u"a\ufffd"},
        {"an overlong form, one character", "\xc0\xafz", u"\ufffdz"},
        {"empty", "", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Text already in out has to stay in front: the empty row must leave just <, and a\x80z
        // must give <a, U+FFFD, z.
        std::u16string out = u"<";
        appendUtf16(c.utf8, out);
        EXPECT_EQ(out, u"<" + c.utf16);
    }
}

}  // namespace
}  // namespace tasvenko
