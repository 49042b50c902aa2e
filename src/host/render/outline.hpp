// A glyph's outline: its coverage dilated by a disc with a soft last pixel.
#pragma once
#include <cstdint>

namespace host::render {

// Writes into `out` ((w + 2r) x (h + 2r), row after row) the w x h coverage `src` dilated by a disc of radius
// `r`: each pixel takes the most of every covered pixel within the disc, weighted by how far inside the disc
// it lies (1 inside, fading to 0 over the last pixel of the radius).
void DilateByDisc(const std::uint8_t* src, int w, int h, int r, std::uint8_t* out);

}  // namespace host::render
