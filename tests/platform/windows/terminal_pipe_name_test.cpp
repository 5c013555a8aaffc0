/*
 * Runs isTerminalEmulatorPipe over a table of pipe names and expects true just for those that a
 * Cygwin or MSYS2 terminal gives its pipes.
 */
#include "platform/windows/terminal_pipe_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tasvenko {
namespace {

TEST(TerminalPipeName, TheCygwinAndMsysTerminalsPipesAndNoOthers) {
    struct Case {
        const char* what;
        std::u16string_view name;
        bool terminal;
    };
    // The accepted names share one shape: a backslash, msys or cygwin, a hex key, pty with a
    // number, then from-master or to-master and perhaps a suffix. The near misses each spoil one
    // part of it: \msys--pty0-from-master lacks just the key.
    const Case cases[] = {
        {"MSYS2 input", u"\\msys-1888ae32e00d56aa-pty0-from-master", true},
        {"MSYS2 output", u"\\msys-1888ae32e00d56aa-pty0-to-master", true},
        {"Cygwin, a later pty", u"\\cygwin-e022582115c10879-pty12-to-master", true},
        {"with a suffix", u"\\cygwin-e022582115c10879-pty1-to-master-nat", true},
        {"upper-case hex", u"\\msys-1888AE32-pty0-from-master", true},
        {"an anonymous pipe", u"\\Win32Pipes.00001a2c.00000002", false},
        {"PowerShell's pipe", u"\\PSHost.133512345.1234.DefaultAppDomain.powershell", false},
        {"no leading backslash", u"msys-1888ae32e00d56aa-pty0-from-master", false},
        {"no key", u"\\msys--pty0-from-master", false},
        {"no pty number", u"\\msys-1888ae32-pty-from-master", false},
        {"not hex", u"\\msys-xyz-pty0-from-master", false},
        {"neither direction", u"\\msys-1888ae32-pty0-master", false},
        {"another program's", u"\\mintty-1888ae32-pty0-to-master", false},
        {"empty", u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isTerminalEmulatorPipe(c.name), c.terminal);
    }
}

}  // namespace
}  // namespace tasvenko
