// Triangles hidden in the fog. Fog is worked out a vertex at a time and reaches the sky's own colour at its end,
// so a triangle whose corners all lie beyond the fog's end draws as the sky, over whatever lies behind it, which
// is farther still and so just as fogged. Left out, the sky shows there itself: the same colours, but for what a
// big triangle's blend of its corners' sky differs from the sky's own gradient (a few levels; up to about 20
// toward the dark underworld's zenith). On a software rasteriser a big far layer (hills, a mountain ribbon)
// costs its whole area whether its pixels show or not.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace host::render {

// A mesh's welded corners as the GPU draws them, kept on the CPU for meshes big enough to reach past the fog.
struct FogCutMesh {
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;  // triangles
};

// Appends to `kept` the triangles of `mesh` placed by `model` that have a corner within `fogEnd` of `eye`, and
// returns how many indices it appended (0: all of it is fog; the whole index count: none is). `scratch` is
// storage kept between calls.
std::size_t KeepWithinFog(const FogCutMesh& mesh, const glm::mat4& model, glm::vec3 eye, float fogEnd,
                          std::vector<std::uint32_t>& kept, std::vector<std::uint8_t>& scratch);

}  // namespace host::render
