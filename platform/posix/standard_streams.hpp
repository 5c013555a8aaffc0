#pragma once
// The standard streams as the program needs them at the start.

namespace tasvenko {

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null. Called
// before the program opens anything else: otherwise its first descriptors
// (the signal pipe, the terminal) would take the places of the standard
// streams, and it would read its own pipe as keys. So a closed standard input
// is an empty one and a closed standard output a discarded one. False when
// /dev/null cannot be opened, a system on which nothing sound can run.
bool openClosedStandardStreams();

}  // namespace tasvenko
