#include "platform/windows/terminal_pipe_name.hpp"

namespace tasvenko {
namespace {

bool isHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Takes `prefix` off the front of `name`, if it is there.
bool take(std::u16string_view& name, std::u16string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return false;
    name.remove_prefix(prefix.size());
    return true;
}

// Takes one or more characters of the kind off the front.
bool takeRun(std::u16string_view& name, bool (*ofKind)(char16_t)) {
    std::size_t length = 0;
    while (length < name.size() && ofKind(name[length])) ++length;
    name.remove_prefix(length);
    return length > 0;
}

}  // namespace

bool isTerminalEmulatorPipe(std::u16string_view name) {
    if (!take(name, u"\\")) return false;
    if (!take(name, u"msys-") && !take(name, u"cygwin-")) return false;
    if (!takeRun(name, isHexDigit) || !take(name, u"-pty") || !takeRun(name, isDigit)) {
        return false;
    }
    return take(name, u"-from-master") || take(name, u"-to-master");
}

}  // namespace tasvenko
