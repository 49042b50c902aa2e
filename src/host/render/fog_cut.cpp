/*
 * Picks the triangles that fog does not wholly hide: one pass flags the vertices nearer than the
 * fog's end, a second copies each index triple with a flagged corner.
 */
#include "host/render/fog_cut.hpp"

namespace host::render {

std::size_t KeepWithinFog(const FogCutMesh& mesh, const glm::mat4& model, glm::vec3 eye, float fogEnd,
                          std::vector<std::uint32_t>& kept, std::vector<std::uint8_t>& scratch) {
    const float end2 = fogEnd * fogEnd;
    scratch.resize(mesh.positions.size());
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        const glm::vec3 d = glm::vec3(model * glm::vec4(mesh.positions[v], 1.0f)) - eye;
        scratch[v] = glm::dot(d, d) < end2 ? 1 : 0;  // at the end and beyond, the shader gives the sky's colour
    }
    // `kept` may already hold indices from earlier calls, so only the growth is counted.
    const std::size_t before = kept.size();
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (scratch[a] | scratch[b] | scratch[c]) kept.insert(kept.end(), {a, b, c});
    }
    return kept.size() - before;
}

}  // namespace host::render
