// A sample frame in the game's look (low-poly props in soft colours on a sky background, a PLAY button and a
// score): used by the determinism/screenshot tests and written out by render_showcase for eyeballing.
#pragma once
#include "host/render/renderer.hpp"

namespace render_test {

// Uploads the meshes it needs into `renderer` and returns the frame.
host::render::FrameDesc BuildShowcase(host::render::Renderer& renderer);

}  // namespace render_test
