#include "platform/posix/environment.hpp"

#include <unistd.h>

#include <cstdlib>

namespace tasvenko {
namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The locale the user chose for characters: the first of LC_ALL, LC_CTYPE and
// LANG that is set. Only its name is read; the program never runs under it, so
// nothing (number reading and printing above all) depends on the user's locale,
// and start-up does not pay for loading one.
std::string userCodeset() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const std::string locale = variable(name);
        if (!locale.empty()) return codesetOfLocale(locale);
    }
    return codesetOfLocale("");
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

Environment readEnvironment() {
    Environment environment;
    environment.inputIsTerminal = ::isatty(STDIN_FILENO) == 1;
    environment.outputIsTerminal = ::isatty(STDOUT_FILENO) == 1;
    environment.term = variable("TERM");
    environment.colorterm = variable("COLORTERM");
    environment.codeset = userCodeset();
    return environment;
}

std::string codesetOfLocale(std::string_view locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX") return "ANSI_X3.4-1968";
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return "";
    const std::size_t modifier = locale.find('@', dot);
    return std::string(locale.substr(
        dot + 1, modifier == std::string_view::npos ? std::string_view::npos : modifier - dot - 1));
}

CharacterSet characterSetOfCodeset(std::string_view codeset) {
    std::string folded;
    for (char c : codeset) {
        if (c != '-' && c != '_') folded += lowerAscii(c);
    }
    if (folded == "utf8") return CharacterSet::utf8;
    if (folded == "iso88591" || folded == "latin1") return CharacterSet::latin1;
    return CharacterSet::ascii;
}

}  // namespace tasvenko
