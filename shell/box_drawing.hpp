#pragma once
// The code page 437 characters of the box frames.

namespace tasvenko::box {

inline constexpr int vertical = 186;     // ║
inline constexpr int topRight = 187;     // ╗
inline constexpr int bottomRight = 188;  // ╝
inline constexpr int bottomLeft = 200;   // ╚
inline constexpr int topLeft = 201;      // ╔
inline constexpr int horizontal = 205;   // ═

}  // namespace tasvenko::box
