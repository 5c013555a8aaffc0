#pragma once
// Whether a pipe is one end of the pseudo-terminal of a Cygwin or MSYS2
// terminal (mintty and the like), from its name. Such a terminal gives a
// console program no console of its own to draw on and passes it no key
// events: the program says how to start it instead. The names are those the
// pipe's FileNameInfo gives: "\msys-<hex>-pty<N>-from-master",
// "\cygwin-<hex>-pty<N>-to-master", with any suffix after these.

#include <string_view>

namespace tasvenko {

bool isTerminalEmulatorPipe(std::u16string_view name);

}  // namespace tasvenko
