#pragma once
// The 128-bit unsigned integer of the number code, for full 64 by 64 bit
// products and exact scaling. GCC and Clang have it on every 64-bit target and
// on WebAssembly.

namespace tasvenko {

__extension__ typedef unsigned __int128 UInt128;

}  // namespace tasvenko
