// Mesh builders: sizes, unit normals that match each triangle's winding, closed meshes wound outward (positive
// signed volume, every edge used once in each direction), and Append's transform/tint/mirroring.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include <glm/ext/matrix_transform.hpp>

#include "host/render/mesh.hpp"

namespace hr = host::render;

namespace {

// Checks generated meshes by their geometry rather than against stored vertex lists. A table of
// shapes feeds one parameterised test, which examines each triangle and then, for closed shapes,
// the edges and the enclosed volume. The plain tests after it pin vertex and index counts, extents
// and facing, and what Append does to a part's positions, normals, colours and indices.
constexpr float kPi = 3.14159265f;

// Holds a function instead of a mesh, so building happens inside the running test and a failure
// there is reported under the shape's name. The volume range is ignored when closed is false.
struct Case {
    std::string name;
    std::function<hr::MeshData()> build;
    bool closed;
    float volumeMin, volumeMax;  // expected enclosed volume range (faceting makes curved shapes smaller)
};

// Names become test name suffixes, so they must be unique and use just letters, digits and
// underscores. Upper limits for the round shapes are the exact volumes, since flat facets
// inscribed in a curve enclose less.
std::vector<Case> Cases() {
    // Radius 0.5 cubed is 0.125, giving about 0.524. The torus row likewise uses 2 * pi^2 * R *
    // r^2 with R = 0.5 and r = 0.15.
    const float sphere = 4.0f / 3.0f * kPi * 0.125f;
    return {
        {"box", [] { return hr::Box({.size = {1, 2, 3}}); }, true, 6.0f - 1e-4f, 6.0f + 1e-4f},
        {"rounded_box", [] { return hr::RoundedBox({.size = {1, 1, 1}, .radius = 0.2f, .segments = 4}); }, true, 0.88f, 1.0f},
        {"rounded_box_full_radius", [] { return hr::RoundedBox({.size = {1, 1, 1}, .radius = 0.5f, .segments = 2}); }, true, 0.35f, sphere},
        {"rounded_box_odd_segments", [] { return hr::RoundedBox({.size = {2, 1, 1}, .radius = 0.3f, .segments = 3}); }, true, 1.7f, 2.0f},
        {"sphere", [] { return hr::Sphere({}); }, true, 0.6f * sphere, sphere},
        {"sphere_min", [] { return hr::Sphere({.rings = 0, .segments = 0}); }, true, 0.05f, sphere},
        {"cylinder", [] { return hr::Cylinder({}); }, true, 0.8f * kPi * 0.25f, kPi * 0.25f},
        {"cone", [] { return hr::Cone({}); }, true, 0.8f * kPi * 0.25f / 3.0f, kPi * 0.25f / 3.0f},
        {"torus", [] { return hr::Torus({}); }, true, 0.7f * 2 * kPi * kPi * 0.5f * 0.0225f, 2 * kPi * kPi * 0.5f * 0.0225f},
        {"wedge", [] { return hr::Wedge({.size = {2, 1, 3}}); }, true, 3.0f - 1e-4f, 3.0f + 1e-4f},
        {"plane", [] { return hr::Plane({.size = {2, 4}}); }, false, 0, 0},
        {"disc", [] { return hr::Disc({}); }, false, 0, 0},
    };
}

// Edges by (welded) end positions: in a closed, consistently wound mesh each directed edge appears exactly once
// and its reverse exactly once.
using Key = std::tuple<long, long, long>;
Key Weld(glm::vec3 p) {
    return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

class MeshBuilders : public ::testing::TestWithParam<Case> {};

TEST_P(MeshBuilders, TrianglesAreValidUnitAndWoundOutward) {
    const Case& c = GetParam();
    const hr::MeshData m = c.build();
    ASSERT_FALSE(m.vertices.empty());
    // The loop below reads three indices at a time and relies on this to stay inside the index
    // list.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (const hr::Vertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);

    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        // These stop the test instead of just recording a failure, because the lines below use the
        // indices to read the vertices.
        ASSERT_LT(m.indices[i], m.vertices.size());
        ASSERT_LT(m.indices[i + 1], m.vertices.size());
        ASSERT_LT(m.indices[i + 2], m.vertices.size());
        const hr::Vertex& a = m.vertices[m.indices[i]];
        const hr::Vertex& b = m.vertices[m.indices[i + 1]];
        const hr::Vertex& d = m.vertices[m.indices[i + 2]];
        // The length is twice the triangle's area; at zero there is no direction to normalise,
        // hence the assertion before the next step.
        const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
        // The 0.999 limit below allows about 2.6 degrees between a vertex normal and the face.
        const glm::vec3 n = glm::normalize(face);
        // Flat shading: all three vertices carry the face's own normal, and the winding agrees with it.
        for (const hr::Vertex* v : {&a, &b, &d}) EXPECT_GT(glm::dot(v->normal, n), 0.999f) << "triangle " << i / 3;
        // Direction is part of the key: two neighbours with the same winding run along their
        // shared edge in opposite directions, so a repeated key means one of them is flipped.
        ++edges[{Weld(a.position), Weld(b.position)}];
        ++edges[{Weld(b.position), Weld(d.position)}];
        ++edges[{Weld(d.position), Weld(a.position)}];
    }
    // Plane and disc have a border, whose edges have no reverse partner, and they enclose nothing.
    if (!c.closed) return;
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1) << "directed edge used twice: inconsistent winding";
        const auto reverse = edges.find({edge.second, edge.first});
        EXPECT_TRUE(reverse != edges.end()) << "open edge";
    }
    // A mesh turned wholly inside out, normals included, would pass the checks above; its negative
    // volume gives it away.
    const float volume = hr::SignedVolume(m);
    EXPECT_GE(volume, c.volumeMin);
    EXPECT_LE(volume, c.volumeMax);
}

INSTANTIATE_TEST_SUITE_P(All, MeshBuilders, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(MeshCounts, LowPolyDefaultsAndFlatFacesShareVertices) {
    const hr::MeshData box = hr::Box();
    // Six faces with 4 vertices each, and two triangles per face: 6 * 2 * 3 = 36 indices. Corners
    // are not shared between faces because their normals differ.
    EXPECT_EQ(box.vertices.size(), 24u);
    EXPECT_EQ(box.indices.size(), 36u);

    // Sphere: triangle fans at the poles, planar quads between.
    const hr::SphereDesc sd{.rings = 6, .segments = 10};
    const hr::MeshData sphere = hr::Sphere(sd);
    // Two pole fans of 10 separate triangles give 60 vertices, and 4 middle bands of 10 quads give
    // 160, so 220 in total. The indices are 60 + 240 = 300.
    EXPECT_EQ(sphere.vertices.size(), 6u * 10 + 4u * 10 * (6 - 2));
    EXPECT_EQ(sphere.indices.size(), 3u * 2 * 10 + 6u * 10 * (6 - 2));

    const hr::MeshData cylinder = hr::Cylinder({.segments = 8});
    // Eight side quads give 32 vertices and two caps of 8 give 16. A cap has no centre vertex, so
    // it is cut into 8 - 2 = 6 triangles.
    EXPECT_EQ(cylinder.vertices.size(), 8u * 4 + 2u * 8);
    EXPECT_EQ(cylinder.indices.size(), 8u * 6 + 2u * 3 * (8 - 2));

    const hr::MeshData cone = hr::Cone({.segments = 8});
    // Eight side triangles and a base of 6 triangles: 24 + 18 = 42 indices.
    EXPECT_EQ(cone.indices.size(), 8u * 3 + 3u * (8 - 2));
    const hr::MeshData wedge = hr::Wedge();
    // Three quads and two triangular ends: 18 + 6 = 24 indices.
    EXPECT_EQ(wedge.indices.size(), 3u * 6 + 3u * 2);

    // Box colours come from the desc.
    const hr::MeshData red = hr::Box({.color = {1, 0, 0, 1}});
    for (const hr::Vertex& v : red.vertices) EXPECT_EQ(v.color, glm::vec4(1, 0, 0, 1));
}

TEST(MeshShapes, ExtentsAndOrientation) {
    auto bounds = [](const hr::MeshData& m) {
        // The limits start reversed so that the first vertex replaces both.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const hr::Vertex& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        return std::pair{lo, hi};
    };
    // The size is the full outer extent with the rounding inside it, centred on the origin: width
    // 2 ends at x = 1, not at 1.25.
    auto [lo, hi] = bounds(hr::RoundedBox({.size = {2, 1, 3}, .radius = 0.25f}));
    EXPECT_NEAR(hi.x, 1.0f, 1e-5f);
    EXPECT_NEAR(lo.y, -0.5f, 1e-5f);
    EXPECT_NEAR(hi.z, 1.5f, 1e-5f);

    // The cone's apex is up.
    std::tie(lo, hi) = bounds(hr::Cone({.radius = 0.5f, .height = 2.0f}));
    EXPECT_NEAR(hi.y, 1.0f, 1e-5f);
    EXPECT_NEAR(lo.y, -1.0f, 1e-5f);

    // The wedge's slope faces up and toward -z (a ramp climbing forward).
    const hr::MeshData wedge = hr::Wedge();
    bool slope = false;
    for (const hr::Vertex& v : wedge.vertices) {
        // A 45-degree slope has about 0.707 in both components, while a face along one axis has 0
        // in at least one and cannot match.
        if (v.normal.y > 0.5f && v.normal.z < -0.5f) slope = true;
    }
    EXPECT_TRUE(slope);

    for (const hr::Vertex& v : hr::Plane().vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    const hr::MeshData disc = hr::Disc({.centerColor = {0, 0, 0, 0.5f}, .edgeColor = {0, 0, 0, 0}});
    // Vertex order matters here: the first vertex carries the centre colour and the last one the
    // edge colour.
    EXPECT_FLOAT_EQ(disc.vertices[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(disc.vertices.back().color.a, 0.0f);
}

TEST(MeshAppend, TransformsTintsAndKeepsWindingWhenMirrored) {
    hr::MeshData prop;
    hr::Append(prop, hr::Box({.color = {1, 1, 1, 1}}));
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), {0, 2, 0}) * glm::scale(glm::mat4(1.0f), {2, 1, 1});
    hr::Append(prop, hr::Box({.color = {1, 0.5f, 1, 1}}), moved, glm::vec4(0.5f, 1, 1, 1));
    ASSERT_EQ(prop.vertices.size(), 48u);
    ASSERT_EQ(prop.indices.size(), 72u);
    // The first box fills indices 0 to 35 and vertices 0 to 23, so the second box's vertex 0
    // becomes 24.
    EXPECT_EQ(prop.indices[36], 24u);  // the second part's indices are rebased
    // The first box has volume 1; the second is doubled along x to 2, and moving it changes
    // nothing.
    EXPECT_NEAR(hr::SignedVolume(prop), 1.0f + 2.0f, 1e-4f);
    // Vertex 30 belongs to the second box. Its own colour (1, 0.5, 1, 1) times the tint (0.5, 1,
    // 1, 1) gives (0.5, 0.5, 1, 1).
    EXPECT_EQ(prop.vertices[30].color, glm::vec4(0.5f, 0.5f, 1, 1));
    // The moved box spans y from 1.5 to 2.5, so whichever corner this is passes, while an unmoved
    // one, at most 0.5, fails.
    EXPECT_NEAR(prop.vertices[30].position.y, 2.0f, 0.51f);

    // A non-uniform scale keeps the face normals perpendicular (inverse transpose) and unit length.
    hr::MeshData skew;
    // The slope is what tests this. Stretching y by 3 turns a 45-degree normal (0, 1, -1) into the
    // direction (0, 1, -3); transforming it like a position would give (0, 3, -1) instead.
    hr::Append(skew, hr::Wedge(), glm::scale(glm::mat4(1.0f), {1, 3, 1}));
    for (std::size_t i = 0; i < skew.indices.size(); i += 3) {
        const hr::Vertex& a = skew.vertices[skew.indices[i]];
        const glm::vec3 n = glm::normalize(glm::cross(skew.vertices[skew.indices[i + 1]].position - a.position,
                                                      skew.vertices[skew.indices[i + 2]].position - a.position));
        EXPECT_GT(glm::dot(a.normal, n), 0.999f);
    }

    hr::MeshData mirrored;
    // A scale of -1 on one axis reverses the winding of each triangle. Unless Append swaps the
    // index order back, the volume comes out negative.
    hr::Append(mirrored, hr::Wedge(), glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
    EXPECT_GT(hr::SignedVolume(mirrored), 0.49f);
}

}  // namespace
