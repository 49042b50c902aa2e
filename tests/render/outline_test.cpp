// The glyph outline's dilation against the plain rule it stands for: every tap of the disc weighed for every
// pixel. Random coverage (anti-aliased edges, specks, solid blocks) at the radii the fonts use and beyond.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "host/render/outline.hpp"

namespace {

std::vector<std::uint8_t> Plain(const std::vector<std::uint8_t>& src, int w, int h, int r) {
    const int ow = w + 2 * r, oh = h + 2 * r;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(ow) * oh);
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            float best = 0.0f;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const float reach = std::clamp(r + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
                    const int sx = x - r + dx, sy = y - r + dy;
                    if (reach <= 0.0f || sx < 0 || sx >= w || sy < 0 || sy >= h) continue;
                    best = std::max(best, reach * src[static_cast<std::size_t>(sy) * w + sx]);
                }
            out[static_cast<std::size_t>(y) * ow + x] = static_cast<std::uint8_t>(std::lround(best));
        }
    return out;
}

TEST(Outline, DilationMatchesWeighingEveryTapOfTheDisc) {
    struct Case {
        int w, h, r;
        float covered;  // share of pixels with any coverage
    };
    std::mt19937 random(7);
    for (const Case& c : {Case{1, 1, 1, 1.0f}, Case{7, 3, 1, 0.5f}, Case{12, 20, 2, 0.3f}, Case{30, 24, 5, 0.1f},
                          Case{40, 52, 8, 0.4f}, Case{9, 60, 12, 0.05f}, Case{25, 25, 3, 0.9f}, Case{16, 16, 0, 0.5f}}) {
        std::vector<std::uint8_t> src(static_cast<std::size_t>(c.w) * c.h);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        for (auto& v : src) v = u(random) < c.covered ? static_cast<std::uint8_t>(u(random) < 0.5f ? 255 : u(random) * 255) : 0;
        std::vector<std::uint8_t> fast(static_cast<std::size_t>(c.w + 2 * c.r) * (c.h + 2 * c.r), 77);
        host::render::DilateByDisc(src.data(), c.w, c.h, c.r, fast.data());
        EXPECT_EQ(fast, Plain(src, c.w, c.h, c.r)) << c.w << "x" << c.h << " r " << c.r;
    }
}

}  // namespace
