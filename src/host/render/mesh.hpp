// Low-poly mesh builders for the game's look: flat-shaded (every face has its own normal), centred on the
// origin, with a baked vertex colour. Winding: seen from outside, a front face is clockwise (left-handed world,
// glFrontFace(GL_CW)); equivalently cross(b - a, c - a) points out of the mesh for every triangle (a, b, c).
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace host::render {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
};

struct MeshData {
    std::vector<Vertex> vertices{};
    std::vector<std::uint32_t> indices{};  // triangles
};

struct BoxDesc {
    glm::vec3 size{1.0f};
    glm::vec4 color{1.0f};
};
// A box with its edges and corners rounded by `radius`, with `segments` facets per quarter circle.
struct RoundedBoxDesc {
    glm::vec3 size{1.0f};
    float radius = 0.15f;
    int segments = 2;
    glm::vec4 color{1.0f};
};
struct SphereDesc {
    float radius = 0.5f;
    int rings = 6;      // bands from pole to pole
    int segments = 10;  // around the y axis
    glm::vec4 color{1.0f};
};
// Upright along y, from -height/2 to +height/2.
struct CylinderDesc {
    float radius = 0.5f;
    float height = 1.0f;
    int segments = 10;
    glm::vec4 color{1.0f};
};
// Base at -height/2, apex at +height/2.
struct ConeDesc {
    float radius = 0.5f;
    float height = 1.0f;
    int segments = 10;
    glm::vec4 color{1.0f};
};
// Ring lying in the xz plane; `radius` to the tube centre, `tube` is the tube radius.
struct TorusDesc {
    float radius = 0.5f;
    float tube = 0.15f;
    int segments = 14;  // around the ring
    int sides = 6;      // around the tube
    glm::vec4 color{1.0f};
};
// A ramp inside the box `size`: flat bottom, vertical back at +z, slope rising from the front-bottom edge
// (z = -size.z/2) to the back-top edge (z = +size.z/2).
struct WedgeDesc {
    glm::vec3 size{1.0f};
    glm::vec4 color{1.0f};
};
// A flat rectangle in the xz plane facing +y.
struct PlaneDesc {
    glm::vec2 size{1.0f};
    glm::vec4 color{1.0f};
};
// A flat disc in the xz plane facing +y whose colour fades from centre to rim: with a transparent unlit
// material and a dark centre colour it is a cheap soft blob shadow under an object.
struct DiscDesc {
    float radius = 0.5f;
    int segments = 16;
    glm::vec4 centerColor{0.0f, 0.0f, 0.0f, 0.35f};
    glm::vec4 edgeColor{0.0f, 0.0f, 0.0f, 0.0f};
};

MeshData Box(const BoxDesc& desc = {});
MeshData RoundedBox(const RoundedBoxDesc& desc = {});
MeshData Sphere(const SphereDesc& desc = {});
MeshData Cylinder(const CylinderDesc& desc = {});
MeshData Cone(const ConeDesc& desc = {});
MeshData Torus(const TorusDesc& desc = {});
MeshData Wedge(const WedgeDesc& desc = {});
MeshData Plane(const PlaneDesc& desc = {});
MeshData Disc(const DiscDesc& desc = {});

// Appends `part` moved by `transform` (normals follow; a mirroring transform keeps the winding outward) and,
// if given, multiplies its colours by `tint`. Used to compose props out of primitives into one mesh.
void Append(MeshData& into, const MeshData& part, const glm::mat4& transform = glm::mat4(1.0f),
            std::optional<glm::vec4> tint = std::nullopt);

// Signed volume enclosed by the triangles: positive for a closed mesh wound outward as above.
float SignedVolume(const MeshData& mesh);

}  // namespace host::render
