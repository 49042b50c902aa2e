// Flat-shaded primitive builders. Every face goes through Builder::Face, which orients it outward from a hint
// and gives planar faces one shared normal (curved patches fall apart into triangles with their own normals).
#include "host/render/mesh.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <glm/gtc/matrix_inverse.hpp>

namespace host::render {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Collects one mesh in a single colour. Faces do not share vertices, so each keeps its own normal
// and edges stay hard.
class Builder {
public:
    explicit Builder(glm::vec4 color) : color_(color) {}

    // A convex polygon (points in order around it, either direction). `outward` is any vector pointing out of
    // the mesh at this face: the polygon is flipped if needed so cross(b - a, c - a) agrees with it.
    void Face(std::initializer_list<glm::vec3> points, glm::vec3 outward) {
        Face(std::vector<glm::vec3>(points), outward);
    }
    // Taken by value, as the points are compacted and perhaps reversed in place. A face with fewer
    // than three distinct points, or without area, adds nothing.
    void Face(std::vector<glm::vec3> pts, glm::vec3 outward) {
        int n = 0;
        for (const glm::vec3& p : pts) {
            // Compared with the last point kept, so a run of equal points shrinks to one: the quad
            // at a cone's tip becomes a triangle here.
            if (n > 0 && glm::distance(p, pts[static_cast<std::size_t>(n - 1)]) < 1e-6f) continue;  // collapsed edge
            pts[static_cast<std::size_t>(n++)] = p;
        }
        while (n > 1 && glm::distance(pts[0], pts[n - 1]) < 1e-6f) --n;
        pts.resize(static_cast<std::size_t>(n));
        if (n < 3) return;

        glm::vec3 normal{0.0f};  // Newell's normal; for a triangle it equals cross(b - a, c - a)
        for (int i = 0; i < n; ++i) normal += glm::cross(pts[i], pts[(i + 1) % n]);
        if (glm::dot(normal, outward) < 0.0f) {
            std::reverse(pts.begin(), pts.begin() + n);
            normal = -normal;
        }
        const float len = glm::length(normal);
        if (len < 1e-12f) return;
        normal /= len;

        // Holds each fan triangle from pts[0] against the whole face's normal, allowing about 0.57
        // degrees; slivers have no usable normal and are passed over.
        bool planar = true;
        for (int i = 1; i + 1 < n && planar; ++i) {
            const glm::vec3 t = glm::cross(pts[i] - pts[0], pts[i + 1] - pts[0]);
            const float tl = glm::length(t);
            if (tl > 1e-12f && glm::dot(t / tl, normal) < 0.99995f) planar = false;
        }
        if (planar) {
            const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
            for (int i = 0; i < n; ++i) mesh_.vertices.push_back({pts[i], normal, color_});
            // A fan from the first point: four points at base 8 give 8, 9, 10 and 8, 10, 11. A
            // triangle whose points lie in one line is left out.
            for (int i = 1; i + 1 < n; ++i) {
                if (glm::length(glm::cross(pts[i] - pts[0], pts[i + 1] - pts[0])) < 1e-12f) continue;
                mesh_.indices.insert(mesh_.indices.end(), {base, base + i, base + i + 1});
            }
            return;
        }
        for (int i = 1; i + 1 < n; ++i) Triangle(pts[0], pts[i], pts[i + 1]);
    }

    MeshData Take() { return std::move(mesh_); }

private:
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        const glm::vec3 t = glm::cross(b - a, c - a);
        const float len = glm::length(t);
        if (len < 1e-12f) return;
        const glm::vec3 normal = t / len;
        const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
        mesh_.vertices.push_back({a, normal, color_});
        mesh_.vertices.push_back({b, normal, color_});
        mesh_.vertices.push_back({c, normal, color_});
        mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
    }

    glm::vec4 color_;
    MeshData mesh_;
};

// Doubles as the outward hint for convex shapes around the origin, where a face's centre points
// away from the inside.
glm::vec3 Centroid(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) { return (a + b + c + d) * 0.25f; }

// A frustum standing on y: shared by Cylinder (equal radii) and Cone (top radius 0).
MeshData Frustum(float bottomRadius, float topRadius, float height, int segments, glm::vec4 color) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    Builder b(color);
    auto ring = [&](int j, float r, float y) {
        // The wrap makes the last side end on the very points where the first began, with no
        // rounding gap.
        const float a = 2.0f * kPi * static_cast<float>(j % segments) / static_cast<float>(segments);
        return glm::vec3(r * std::cos(a), y, r * std::sin(a));
    };
    for (int j = 0; j < segments; ++j) {
        const glm::vec3 b0 = ring(j, bottomRadius, -h), b1 = ring(j + 1, bottomRadius, -h);
        const glm::vec3 t0 = ring(j, topRadius, h), t1 = ring(j + 1, topRadius, h);
        glm::vec3 out = Centroid(b0, b1, t1, t0);
        out.y = 0.0f;
        b.Face({b0, b1, t1, t0}, out);
    }
    // Caps: one flat polygon each.
    auto cap = [&](float r, float y, float dir) {
        if (r <= 0.0f) return;
        std::vector<glm::vec3> points;
        for (int j = 0; j < segments; ++j) points.push_back(ring(j, r, y));
        b.Face(std::move(points), {0.0f, dir, 0.0f});
    };
    cap(bottomRadius, -h, -1.0f);
    cap(topRadius, h, 1.0f);
    return b.Take();
}

}  // namespace

MeshData Box(const BoxDesc& desc) {
    const glm::vec3 h = desc.size * 0.5f;
    Builder b(desc.color);
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // `u` and `v` are the half extents along the other two axes. The corner order is the same for
    // both signs, and Face reverses it on the negative side.
    for (int a = 0; a < 3; ++a) {
        const glm::vec3 u = axes[(a + 1) % 3] * h[(a + 1) % 3];
        const glm::vec3 v = axes[(a + 2) % 3] * h[(a + 2) % 3];
        for (float s : {1.0f, -1.0f}) {
            const glm::vec3 c = axes[a] * h[a] * s;
            b.Face({c - u - v, c + u - v, c + u + v, c - u + v}, axes[a] * s);
        }
    }
    return b.Take();
}

// Lays a grid on each side of the sharp box and pulls its points onto the rounded surface. The
// radius is held to the smallest half extent: size {2, 1, 4} with radius 0.8 gives r = 0.5 and
// inner half extents {0.5, 0, 1.5}.
MeshData RoundedBox(const RoundedBoxDesc& desc) {
    const glm::vec3 h = desc.size * 0.5f;
    const float r = std::min({desc.radius, h.x, h.y, h.z});
    if (r <= 1e-6f) return Box({.size = desc.size, .color = desc.color});
    const int m = std::max(1, (desc.segments + 1) / 2);  // facets from a face centre to its 45-degree seam
    const glm::vec3 inner = h - glm::vec3(r);

    // Grid positions along one axis: the flat middle plus m stops on each side, spaced so the rounding
    // projection below lands them at equal angles.
    auto stops = [&](int axis) {
        std::vector<float> s;
        // For m = 2 the stops lie about 0.414 r and 1 r past the inner box, the tangents of 22.5
        // and 45 degrees. The outermost is the sharp box's edge, where two sides meet.
        for (int k = m; k >= 1; --k) s.push_back(-(inner[axis] + r * std::tan(0.25f * kPi * k / m)));
        s.push_back(-inner[axis]);
        // With no flat middle the two stops would coincide and give a strip of empty faces.
        if (inner[axis] > 1e-6f) s.push_back(inner[axis]);
        for (int k = 1; k <= m; ++k) s.push_back(inner[axis] + r * std::tan(0.25f * kPi * k / m));
        return s;
    };
    // Point on the unrounded box surface -> rounded surface.
    auto round = [&](glm::vec3 p) {
        // `c` is the nearest point of the inner box, and the result lies r away from it: with
        // inner half extents and r all 0.5, the edge point (1, 1, 0) goes to about (0.854, 0.854,
        // 0).
        const glm::vec3 c = glm::clamp(p, -inner, inner);
        const glm::vec3 d = p - c;
        const float len = glm::length(d);
        return len > 1e-9f ? c + d * (r / len) : p;
    };

    Builder b(desc.color);
    for (int a = 0; a < 3; ++a) {
        const int ua = (a + 1) % 3, va = (a + 2) % 3;
        const std::vector<float> us = stops(ua), vs = stops(va);
        for (float s : {1.0f, -1.0f}) {
            auto at = [&](std::size_t i, std::size_t j) {
                glm::vec3 p;
                p[a] = s * (inner[a] + r);
                p[ua] = us[i];
                p[va] = vs[j];
                return round(p);
            };
            for (std::size_t i = 0; i + 1 < us.size(); ++i) {
                for (std::size_t j = 0; j + 1 < vs.size(); ++j) {
                    const glm::vec3 p0 = at(i, j), p1 = at(i + 1, j), p2 = at(i + 1, j + 1), p3 = at(i, j + 1);
                    b.Face({p0, p1, p2, p3}, Centroid(p0, p1, p2, p3));
                }
            }
        }
    }
    return b.Take();
}

// Rings run from the +y pole to the -y pole. The first and last give one triangle per segment, the
// others a flat quad: 8 rings of 12 segments make 168 triangles.
MeshData Sphere(const SphereDesc& desc) {
    const int rings = std::max(desc.rings, 2), segments = std::max(desc.segments, 3);
    auto at = [&](int i, int j) {
        const float t = kPi * static_cast<float>(i) / static_cast<float>(rings);
        const float p = 2.0f * kPi * static_cast<float>(j % segments) / static_cast<float>(segments);
        // Exact poles: sin(kPi) is not quite 0 in float, and Face merges only points closer than
        // 1e-6.
        if (i == 0) return glm::vec3(0.0f, desc.radius, 0.0f);
        if (i == rings) return glm::vec3(0.0f, -desc.radius, 0.0f);
        return desc.radius * glm::vec3(std::sin(t) * std::cos(p), std::cos(t), std::sin(t) * std::sin(p));
    };
    Builder b(desc.color);
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            const glm::vec3 p0 = at(i, j), p1 = at(i, j + 1), p2 = at(i + 1, j + 1), p3 = at(i + 1, j);
            b.Face({p0, p1, p2, p3}, Centroid(p0, p1, p2, p3));
        }
    }
    return b.Take();
}

MeshData Cylinder(const CylinderDesc& desc) {
    return Frustum(desc.radius, desc.radius, desc.height, desc.segments, desc.color);
}

MeshData Cone(const ConeDesc& desc) { return Frustum(desc.radius, 0.0f, desc.height, desc.segments, desc.color); }

MeshData Torus(const TorusDesc& desc) {
    const int segments = std::max(desc.segments, 3), sides = std::max(desc.sides, 3);
    auto angle = [](int k, int n) { return 2.0f * kPi * static_cast<float>(k % n) / static_cast<float>(n); };
    // `u` goes round the y axis and `v` round the tube, so the ring lies flat in x/z.
    auto at = [&](int i, int j) {
        const float u = angle(i, segments), v = angle(j, sides);
        const float rr = desc.radius + desc.tube * std::cos(v);
        return glm::vec3(rr * std::cos(u), desc.tube * std::sin(v), rr * std::sin(u));
    };
    Builder b(desc.color);
    for (int i = 0; i < segments; ++i) {
        const float mid = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        // The origin cannot serve as the inside point, as it does for the sphere: faces on the
        // hole's side look toward the axis.
        const glm::vec3 tubeCentre = desc.radius * glm::vec3(std::cos(mid), 0.0f, std::sin(mid));
        for (int j = 0; j < sides; ++j) {
            const glm::vec3 p0 = at(i, j), p1 = at(i + 1, j), p2 = at(i + 1, j + 1), p3 = at(i, j + 1);
            b.Face({p0, p1, p2, p3}, Centroid(p0, p1, p2, p3) - tubeCentre);
        }
    }
    return b.Take();
}

// The slope climbs from the bottom edge at -z to the top edge at +z, so there is no upright face
// at -z. Its hint {0, h.z, -h.y} is at right angles to the climb {0, h.y, h.z}.
MeshData Wedge(const WedgeDesc& desc) {
    const glm::vec3 h = desc.size * 0.5f;
    Builder b(desc.color);
    b.Face({{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}}, {0, -1, 0});
    b.Face({{-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}}, {0, 0, 1});
    b.Face({{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}}, {0, h.z, -h.y});
    for (float s : {1.0f, -1.0f}) {
        b.Face({{s * h.x, -h.y, -h.z}, {s * h.x, -h.y, h.z}, {s * h.x, h.y, h.z}}, {s, 0, 0});
    }
    return b.Take();
}

MeshData Plane(const PlaneDesc& desc) {
    const glm::vec2 h = desc.size * 0.5f;
    Builder b(desc.color);
    b.Face({{-h.x, 0, -h.y}, {h.x, 0, -h.y}, {h.x, 0, h.y}, {-h.x, 0, h.y}}, {0, 1, 0});
    return b.Take();
}

// Does without Builder, which has one colour: centre and rim differ here, and on a flat surface
// the triangles can share vertices and normal.
MeshData Disc(const DiscDesc& desc) {
    const int segments = std::max(desc.segments, 3);
    MeshData m;
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    m.vertices.push_back({{0.0f, 0.0f, 0.0f}, up, desc.centerColor});
    for (int j = 0; j < segments; ++j) {
        const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        m.vertices.push_back({{desc.radius * std::cos(a), 0.0f, desc.radius * std::sin(a)}, up, desc.edgeColor});
    }
    for (int j = 0; j < segments; ++j) {
        // The rim starts at vertex 1; with 8 segments the last triangle has a = 8 and c back at 1.
        const auto a = static_cast<std::uint32_t>(1 + j), c = static_cast<std::uint32_t>(1 + (j + 1) % segments);
        // Angles grow from +x toward +z, so (centre, next, this) is the order whose cross product points up.
        m.indices.insert(m.indices.end(), {0u, c, a});
    }
    return m;
}

// `part` must be a different mesh from `into`: the index loop reads part's size at each step while
// into's indices grow.
void Append(MeshData& into, const MeshData& part, const glm::mat4& transform, std::optional<glm::vec4> tint) {
    // Keeps normals square to the surface under uneven scale: with a scale of {2, 1, 1} a normal
    // along (1, 1, 0) turns to (0.5, 1, 0), made unit length below.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    const auto base = static_cast<std::uint32_t>(into.vertices.size());
    // Room to grow by doubling: a mesh built from hundreds of parts would otherwise be copied whole on every one.
    auto makeRoom = [](auto& v, std::size_t more) {
        if (v.size() + more > v.capacity()) v.reserve(std::max(v.size() + more, 2 * v.capacity()));
    };
    makeRoom(into.vertices, part.vertices.size());
    for (const Vertex& v : part.vertices) {
        Vertex o = v;
        o.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normalMatrix * v.normal;
        const float len = glm::length(n);
        o.normal = len > 1e-12f ? n / len : v.normal;
        if (tint) o.color *= *tint;
        into.vertices.push_back(o);
    }
    makeRoom(into.indices, part.indices.size());
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const std::uint32_t a = part.indices[i] + base, b = part.indices[i + 1] + base, c = part.indices[i + 2] + base;
        // A mirroring transform turns the winding round; swapping two corners makes it agree with
        // the normals again.
        if (mirrored) {
            into.indices.insert(into.indices.end(), {a, c, b});
        } else {
            into.indices.insert(into.indices.end(), {a, b, c});
        }
    }
}

// Adds up the signed tetrahedra from the origin to each triangle: a unit box's 12 triangles give
// 0.5 each, 6 in all, so 1 after the division. For a closed mesh, positive means wound outward;
// for an open one the result depends on where it lies.
float SignedVolume(const MeshData& mesh) {
    double volume = 0.0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::dvec3 a = mesh.vertices[mesh.indices[i]].position;
        const glm::dvec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::dvec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        volume += glm::dot(a, glm::cross(b, c));
    }
    return static_cast<float>(volume / 6.0);
}

}  // namespace host::render
