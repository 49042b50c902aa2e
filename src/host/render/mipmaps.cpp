// CPU mipmaps (see mipmaps.hpp).
#include "host/render/mipmaps.hpp"

#include <algorithm>
#include <cstddef>

namespace host::render {

// Builds one smaller level in a fresh buffer, which UploadTexture feeds back in until the image is
// 1x1. The sizes come in by value, so the out pointers may be the caller's own width and height.
std::vector<std::uint8_t> HalveRgba(const std::uint8_t* rgba, int width, int height, int* outWidth, int* outHeight) {
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    *outWidth = w;
    *outHeight = h;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // The clamp only acts at height 1: both rows are then row 0, counted twice, which leaves
        // the mean unchanged.
        const int y0 = std::min(y * 2, height - 1), y1 = std::min(y * 2 + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(x * 2, width - 1), x1 = std::min(x * 2 + 1, width - 1);
            const std::uint8_t* p[4] = {rgba + (static_cast<std::size_t>(y0) * width + x0) * 4,
                                        rgba + (static_cast<std::size_t>(y0) * width + x1) * 4,
                                        rgba + (static_cast<std::size_t>(y1) * width + x0) * 4,
                                        rgba + (static_cast<std::size_t>(y1) * width + x1) * 4};
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * w + x) * 4];
            // The sum is an int, at most 4 * 255 + 2 = 1022, so the result fits a byte; adding 2
            // rounds halves up: 0, 0, 1, 1 gives 1.
            for (int c = 0; c < 4; ++c) o[c] = static_cast<std::uint8_t>((p[0][c] + p[1][c] + p[2][c] + p[3][c] + 2) / 4);
        }
    }
    return out;
}

}  // namespace host::render
