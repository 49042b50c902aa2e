// The flat-colour figure: one flat colour is all of the frame; a gradient, noise within the tolerance of the
// mode, and mixed frames come out as their share.
#include <gtest/gtest.h>

#include <array>

#include "flat_colour.hpp"

namespace {

std::vector<std::uint8_t> Image(int w, int h, auto colourAt) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto c = colourAt(x, y);
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
    return rgba;
}

using Rgb = std::array<std::uint8_t, 3>;

TEST(FlatColour, ShareOfTheFrameNearItsMostCommonColour) {
    EXPECT_DOUBLE_EQ(gallery::FlatColourShare(Image(20, 10, [](int, int) { return Rgb{90, 160, 230}; })), 1.0);
    // A vertical gradient of 200 rows, one level a row: the mode's +-6 holds at most 13 rows.
    const double gradient = gallery::FlatColourShare(
        Image(4, 200, [](int, int y) { return Rgb{static_cast<std::uint8_t>(y), 100, 100}; }));
    EXPECT_LE(gradient, 13.0 / 200);
    // Dither within the tolerance still counts as flat: a faint pattern does not hide a flat frame.
    EXPECT_DOUBLE_EQ(gallery::FlatColourShare(Image(10, 10, [](int x, int y) {
                         return Rgb{static_cast<std::uint8_t>(100 + (x + y) % 5), 100, 100};
                     })),
                     1.0);
    // Three quarters sky, a quarter track: the sky's share.
    EXPECT_DOUBLE_EQ(gallery::FlatColourShare(Image(8, 8, [](int, int y) {
                         return y < 6 ? Rgb{140, 200, 240} : Rgb{90, 160, 60};
                     })),
                     0.75);
    EXPECT_EQ(gallery::FlatColourShare({}), 0.0);
    double share = -1;
    EXPECT_FALSE(gallery::FlatColourShareOfPng("/nonexistent/shot.png", share));
}

}  // namespace
