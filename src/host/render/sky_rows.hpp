// Where the sky can show. The sky pass draws after the opaque meshes, on the far plane, so it only colours the
// pixels they leave; but a software rasteriser still pays for every pixel it tests. Below the horizon of a
// vouched-for ground (frame.hpp's GroundCover) every pixel sees that ground, so those rows are left out.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "host/render/frame.hpp"

namespace host::render {

// How many rows of a `size` target, counted from the top, can show the sky. The rows below them see, at both
// ends and so all along, one cover's ground closer than `reach` to `eye` and inside the view. `inverseViewProj`
// maps clip space to the world. A row's pixels see a line across the ground's plane: the ground between is
// inside the cover's area and no farther than its ends (both are convex), and the surface, lying on or above
// the plane and below the eye, is met before the plane is. One more row is kept for rounding.
int SkyRows(const glm::mat4& inverseViewProj, glm::vec3 eye, glm::ivec2 size, float reach,
            const std::vector<GroundCover>& grounds);

}  // namespace host::render
