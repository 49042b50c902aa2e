// Mipmap levels made on the CPU: a software GL builds them by drawing each level with a shader of its own,
// which costs a shader compile on the first texture and a draw per level after it (85 ms at start-up).
#pragma once
#include <cstdint>
#include <vector>

namespace host::render {

// The next level of an RGBA8 image: half the size (rounded down, at least 1), each texel the mean of the 2x2
// (or, on an odd edge, 2x1 / 1x2 / 1x1) texels it covers, rounded to nearest, every channel alike.
std::vector<std::uint8_t> HalveRgba(const std::uint8_t* rgba, int width, int height, int* outWidth, int* outHeight);

}  // namespace host::render
