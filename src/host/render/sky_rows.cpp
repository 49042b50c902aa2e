#include "host/render/sky_rows.hpp"

#include <algorithm>
#include <array>

namespace host::render {
namespace {

// The rays through one side of the screen (left or right), from the near plane to the far one, at its top and
// at its bottom, in the world and in a cover's space. Near and far points go linearly down the side: on either
// plane the inverse perspective divides by the same w, which depends on depth alone.
struct Side {
    glm::vec3 nearTop, nearBottom, farTop, farBottom;
    Side In(const glm::mat4& m) const {
        auto p = [&](glm::vec3 v) { return glm::vec3(m * glm::vec4(v, 1.0f)); };
        return {p(nearTop), p(nearBottom), p(farTop), p(farBottom)};
    }
};

}  // namespace

int SkyRows(const glm::mat4& inverseViewProj, glm::vec3 eye, glm::ivec2 size, float reach,
            const std::vector<GroundCover>& grounds) {
    if (grounds.empty() || size.x <= 0 || size.y <= 0) return std::max(size.y, 0);
    auto at = [&](float x, float y, float z) {
        const glm::vec4 p = inverseViewProj * glm::vec4(x, y, z, 1.0f);
        return glm::vec3(p) / p.w;
    };
    // The screen's very edges: a row's pixels sample anywhere within it, with several samples a pixel or one.
    const std::array<Side, 2> world = {Side{at(-1, 1, -1), at(-1, -1, -1), at(-1, 1, 1), at(-1, -1, 1)},
                                       Side{at(1, 1, -1), at(1, -1, -1), at(1, 1, 1), at(1, -1, 1)}};
    // Whether the ray down side `s` of `local` at `k` of the way from the top meets the cover's base plane in its
    // area, within reach and within the view's depth, from above its highest point.
    auto meets = [&](const GroundCover& g, const std::array<Side, 2>& local, int s, float k) {
        const Side& l = local[static_cast<std::size_t>(s)];
        const glm::vec3 o = glm::mix(l.nearTop, l.nearBottom, k), d = glm::mix(l.farTop, l.farBottom, k) - o;
        if (o.y <= g.top || d.y >= 0.0f) return false;  // from inside the hills, or looking up
        const float t = -o.y / d.y;
        if (t > 1.0f) return false;  // past the far plane
        const glm::vec3 p = o + d * t;
        if (p.x < g.area.x || p.x > g.area.z || p.z < g.area.y || p.z > g.area.w) return false;
        const Side& w = world[static_cast<std::size_t>(s)];
        const glm::vec3 nearW = glm::mix(w.nearTop, w.nearBottom, k), farW = glm::mix(w.farTop, w.farBottom, k);
        return glm::distance(nearW + (farW - nearW) * t, eye) <= reach;
    };
    // A row is a cover's when, at both of its edges, both ends meet it: so does all between. The rows counted are
    // those of the cover that sees the most of them from the bottom.
    int covered = 0;
    for (const GroundCover& g : grounds) {
        const glm::mat4 toLocal = glm::inverse(g.model);
        const std::array<Side, 2> local = {world[0].In(toLocal), world[1].In(toLocal)};
        auto seen = [&](int edge) {
            const float k = static_cast<float>(edge) / size.y;
            return meets(g, local, 0, k) && meets(g, local, 1, k);
        };
        int rows = 0;  // from the bottom; each row's upper edge is the lower one of the row above
        if (seen(size.y))
            while (rows < size.y && seen(size.y - rows - 1)) ++rows;
        covered = std::max(covered, rows);
    }
    return covered == 0 ? size.y : size.y - covered + 1;
}

}  // namespace host::render
