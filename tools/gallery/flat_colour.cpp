// Flat-colour figure: exact-colour histogram, its mode, then the pixels near the mode on every channel.
#include "flat_colour.hpp"

#include <cstdlib>
#include <unordered_map>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace gallery {

// Measures in two passes: the first counts exact colours to find the most common one, the second
// counts the pixels close to it. The PNG variant decodes to the same four-byte layout and calls
// this one. Alpha plays no part.
double FlatColourShare(const std::vector<std::uint8_t>& rgba, int tolerance) {
    const std::size_t pixels = rgba.size() / 4;
    if (pixels == 0) return 0;
    std::unordered_map<std::uint32_t, std::size_t> counts;
    counts.reserve(1 << 16);
    std::uint32_t mode = 0;
    std::size_t best = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        // Packs the channels into one key, so 90, 160, 230 becomes 0x5AA0E6.
        const std::uint32_t key = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        const std::size_t n = ++counts[key];
        // Strictly greater, so on a tie the colour that reached the count first stays the mode.
        if (n > best) {
            best = n;
            mode = key;
        }
    }
    const int mr = static_cast<int>(mode >> 16), mg = static_cast<int>((mode >> 8) & 255), mb = static_cast<int>(mode & 255);
    std::size_t near = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        // All three channels must be close: with tolerance 6 and a mode of 100, red passes from 94
        // to 106.
        if (std::abs(p[0] - mr) <= tolerance && std::abs(p[1] - mg) <= tolerance && std::abs(p[2] - mb) <= tolerance) ++near;
    }
    return static_cast<double>(near) / static_cast<double>(pixels);
}

bool FlatColourShareOfPng(const std::string& path, double& share, int tolerance) {
    int w = 0, h = 0, channels = 0;
    // The last argument forces four channels, whatever the file holds.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) return false;
    std::vector<std::uint8_t> rgba(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    share = FlatColourShare(rgba, tolerance);
    return true;
}

}  // namespace gallery
