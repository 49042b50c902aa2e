// The flat-colour figure of a screenshot: the share of its pixels within a tolerance (per channel) of the
// frame's single most common colour. A frame mostly of one flat tone scores high; a frame with depth, low.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace gallery {

// `rgba`: width*height*4 bytes. 0 for an empty image.
double FlatColourShare(const std::vector<std::uint8_t>& rgba, int tolerance = 6);
// Reads a PNG and measures it; false when it cannot be read.
bool FlatColourShareOfPng(const std::string& path, double& share, int tolerance = 6);

}  // namespace gallery
