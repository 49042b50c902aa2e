// The art module's building kit: mesh composition, mesh attachment, colour helpers, spin and self-removal.
#include "content/art/kit.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "host/anim/animator.hpp"
#include "host/time.hpp"

namespace content::art {

namespace {
// The matrix scales first, then rotates, then moves, so an uneven scale stretches a part along its
// own axes and never shears it when it is also turned.
glm::mat4 Place(Vec3 position, Vec3 euler, Vec3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m *= glm::mat4_cast(host::Euler(euler));
    return glm::scale(m, scale);
}
}  // namespace

MeshKit& MeshKit::Add(const MeshData& part, Vec3 position, Vec3 euler, Vec3 scale) {
    host::render::Append(data, part, Place(position, euler, scale));
    return *this;
}

MeshKit& MeshKit::AddQ(const MeshData& part, Vec3 position, const host::Quat& rotation, Vec3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    host::render::Append(data, part, glm::scale(m, scale));
    return *this;
}

// Turns the part's +y onto `direction` by the shortest arc and hands the result to AddQ. The
// direction may have any length except zero, which cannot be normalised.
MeshKit& MeshKit::Along(const MeshData& part, Vec3 position, Vec3 direction, Vec3 scale) {
    const Vec3 up(0, 1, 0);
    const Vec3 d = glm::normalize(direction);
    const float c = glm::dot(up, d);
    host::Quat q(1, 0, 0, 0);
    // The cross product below vanishes when `d` lies along the y axis, leaving no axis to turn
    // about. Straight down, such as (0, -2, 0) with c = -1, therefore takes a half turn about x,
    // and a direction within about 0.8 degrees of straight up keeps the identity rotation.
    if (c < -0.9999f) {
        q = glm::angleAxis(glm::pi<float>(), Vec3(1, 0, 0));
    } else if (c < 0.9999f) {
        q = glm::angleAxis(std::acos(c), glm::normalize(glm::cross(up, d)));
    }
    return AddQ(part, position, q, scale);
}

MeshKit& MeshKit::Pair(const MeshData& part, Vec3 position, Vec3 euler, Vec3 scale) {
    Add(part, position, euler, scale);
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), Vec3(1, 1, -1));
    // The mirror multiplies from the left, after placement, so position and tilt are reflected
    // too: a part at z 0.4 gets its twin at z -0.4.
    host::render::Append(data, part, mirror * Place(position, euler, scale));
    return *this;
}

MeshKit& MeshKit::Add(const MeshKit& other, Vec3 position, Vec3 euler, Vec3 scale) {
    return Add(other.data, position, euler, scale);
}

glm::vec4 V(const Color& c) { return c.ToVec4(); }
Color Mix(const Color& a, const Color& b, float t) { return host::Lerp(a, b, t); }
// Alpha is kept, and nothing is clamped, so a factor above 1 can push a channel past 1.
Color Shade(const Color& c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }

MeshData BoxM(Vec3 size, const Color& c) { return host::render::Box({.size = size, .color = V(c)}); }
MeshData RBoxM(Vec3 size, float radius, const Color& c, int segments) {
    return host::render::RoundedBox({.size = size, .radius = radius, .segments = segments, .color = V(c)});
}
MeshData SphereM(float radius, const Color& c, int rings, int segments) {
    return host::render::Sphere({.radius = radius, .rings = rings, .segments = segments, .color = V(c)});
}
MeshData CylM(float radius, float height, const Color& c, int segments) {
    return host::render::Cylinder({.radius = radius, .height = height, .segments = segments, .color = V(c)});
}
MeshData ConeM(float radius, float height, const Color& c, int segments) {
    return host::render::Cone({.radius = radius, .height = height, .segments = segments, .color = V(c)});
}
MeshData TorusM(float radius, float tube, const Color& c, int segments, int sides) {
    return host::render::Torus(
        {.radius = radius, .tube = tube, .segments = segments, .sides = sides, .color = V(c)});
}
MeshData WedgeM(Vec3 size, const Color& c) { return host::render::Wedge({.size = size, .color = V(c)}); }

// Starts from a cylinder of the larger radius, centred on y 0, and pulls each end in to its own
// radius. With r0 0.3 and r1 0.06 the top is scaled by 0.2 and the bottom by 1. Only positions
// change; the normals stay the cylinder's unless Paint rebuilds them.
MeshData FrustumM(float r0, float r1, float height, const Color& c, int segments) {
    MeshData m = CylM(std::max(r0, r1), height, c, segments);
    const float big = std::max(r0, r1);
    for (auto& v : m.vertices) {
        float r = v.position.y > 0 ? r1 : r0;
        float k = big > 0 ? r / big : 0;
        v.position.x *= k;
        v.position.z *= k;
    }
    return m;
}

MeshData DecalM(Vec2 size, const Color& c) { return host::render::Plane({.size = size, .color = V(c)}); }

// A flat rectangle centred on the line from `a` to `b`. The two points must differ and `normal`
// must not run along the line, or the cross product has no direction to normalise.
MeshData StripM(Vec3 a, Vec3 b, Vec3 normal, float width, const Color& c) {
    MeshData m;
    const Vec3 n = glm::normalize(normal);
    const Vec3 across = glm::normalize(glm::cross(n, b - a)) * (width * 0.5f);
    const glm::vec4 colour = V(c);
    for (const Vec3& p : {a - across, a + across, b + across, b - across}) m.vertices.push_back({p, n, colour});
    // (n x d) x d = -n |d|^2 for d = b - a along the wall, so the corners go a-, b+, a+ for the face to look along n.
    m.indices = {0, 2, 1, 0, 3, 2};
    return m;
}

// Half an ellipsoid bulging toward +z from a six-sided rim at z 0, open at the back. It takes 18
// triangles, or 6 when coarse, and each has its own vertices so the facets shade flat.
MeshData LobeM(Vec3 radii, const Color& c, bool coarse) {
    constexpr int kAround = 6;
    constexpr float kMid = 0.87f;  // 50 degrees out of the wall: the middle ring's angle
    auto at = [&](int ring, int j) {
        if (ring == 2 || (coarse && ring == 1)) return Vec3(0, 0, radii.z);
        // The modulo brings j = 6 back to exactly the point of j = 0, which closes the seam. The
        // middle ring lies at about 0.64 of the x and y radii and 0.76 of the z radius.
        const float phi = ring == 0 ? 0.0f : kMid, t = glm::two_pi<float>() * static_cast<float>(j % kAround) / kAround;
        return Vec3(std::sin(t) * radii.x * std::cos(phi), -std::cos(t) * radii.y * std::cos(phi), radii.z * std::sin(phi));
    };
    MeshData m;
    const glm::vec4 colour = V(c);
    auto tri = [&](Vec3 a, Vec3 b, Vec3 d) {
        Vec3 n = glm::cross(b - a, d - a);
        if (n.z < 0) std::swap(b, d), n = -n;  // every facet of the front half faces out of the wall
        n = glm::normalize(n);
        for (const Vec3& p : {a, b, d}) {
            m.indices.push_back(static_cast<std::uint32_t>(m.vertices.size()));
            m.vertices.push_back({p, n, colour});
        }
    };
    for (int j = 0; j < kAround; ++j) {
        if (coarse) {
            tri(at(0, j), at(0, j + 1), at(2, 0));
            continue;
        }
        tri(at(0, j), at(0, j + 1), at(1, j + 1));
        tri(at(0, j), at(1, j + 1), at(1, j));
        tri(at(1, j), at(1, j + 1), at(2, 0));
    }
    return m;
}

// Flattens the lower half of a sphere onto y 0, where it becomes the floor. The sphere gets twice
// the rings because half of them end up in that floor.
MeshData DomeM(float radius, const Color& c, int rings, int segments) {
    MeshData m = SphereM(radius, c, rings * 2, segments);
    for (auto& v : m.vertices) v.position.y = std::max(v.position.y, 0.0f);
    return m;
}

// Keeps the sphere above y = `from` and closes it with a flat floor at that height.
MeshData CapM(float radius, float from, const Color& c, int rings, int segments) {
    MeshData m = SphereM(radius, c, rings, segments);
    // Radius of the circle where the cut meets the sphere: radius 1 cut at 0.6 gives 0.8. Lowered
    // vertices farther out than this are pulled in, or the floor would stick out past the cap. A
    // cut above the sphere gives 0 instead of the root of a negative number.
    const float edge = std::sqrt(std::max(radius * radius - from * from, 0.0f));
    for (auto& v : m.vertices) {
        if (v.position.y >= from) continue;
        glm::vec2 xz(v.position.x, v.position.z);
        float len = glm::length(xz);
        if (len > edge && len > 1e-6f) xz *= edge / len;
        v.position = Vec3(xz.x, from, xz.y);
    }
    return m;
}

// Removes the flat faces that look along `facing`. All vertices are copied, even those no longer
// used, so the kept indices stay valid without renumbering.
MeshData DropFaces(const MeshData& mesh, Vec3 facing) {
    MeshData kept;
    kept.vertices = mesh.vertices;
    const Vec3 dir = glm::normalize(facing);
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                   c = mesh.vertices[mesh.indices[i + 2]].position;
        const Vec3 n = glm::cross(b - a, c - a);
        // The limit of 0.995 allows a tilt of about 5.7 degrees. On a box both the top and the
        // bottom pass that parallel test, and the first corner's stored normal then tells them
        // apart. Triangles without area have no direction and are kept.
        const float len = glm::length(n);
        // Wound either way: the face turned to `facing` is the one whose normal is (anti)parallel with it.
        if (len > 1e-12f && std::abs(glm::dot(n / len, dir)) > 0.995f &&
            glm::dot(mesh.vertices[mesh.indices[i]].normal, dir) > 0.0f)
            continue;
        kept.indices.insert(kept.indices.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
    }
    return kept;
}

// Calls `paint` once per triangle with its centre, its normal from the winding and its first
// corner's colour, so a gradient within a triangle becomes one colour. The rebuilt normals make
// the mesh flat-shaded; reshape it before painting, as the lava pool's rim does, so that they
// match the final form.
void Paint(MeshData& mesh, const std::function<Color(Vec3, Vec3, Color)>& paint) {
    // Give every triangle its own vertices first, so one triangle's colour never bleeds into its neighbour.
    MeshData flat;
    flat.vertices.reserve(mesh.indices.size());
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const auto& a = mesh.vertices[mesh.indices[i]];
        const auto& b = mesh.vertices[mesh.indices[i + 1]];
        const auto& c = mesh.vertices[mesh.indices[i + 2]];
        Vec3 centroid = (a.position + b.position + c.position) / 3.0f;
        Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        float len = glm::length(n);
        // A triangle without area gets an upward normal instead of a division by zero, so a
        // painter that tests n.y treats it as a top face.
        n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
        Color now(a.color.r, a.color.g, a.color.b, a.color.a);
        glm::vec4 col = V(paint(centroid, n, now));
        for (const auto* v : {&a, &b, &c}) {
            flat.indices.push_back(static_cast<std::uint32_t>(flat.vertices.size()));
            flat.vertices.push_back({v->position, n, col});
        }
    }
    mesh = std::move(flat);
}

// Repeatable noise: the same seed and index give the same value on every run, so changing the
// mixing reshapes everything scattered with it. Callers use neighbouring seeds for independent
// values.
float Hash01(std::uint32_t seed, std::uint32_t i) {
    std::uint32_t h = seed * 0x9E3779B1u ^ (i + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The low 24 bits fit a float exactly, and the result runs from 0 to 1 with both ends
    // included.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// Moves each vertex by up to `amount` on each axis; with 0.12, a hash of 0.75 gives +0.06. Normals
// are left as they were.
void Jitter(MeshData& mesh, float amount, std::uint32_t seed) {
    for (auto& v : mesh.vertices) {
        // The offset is keyed by position in thousandths of a unit, not by vertex index, so
        // separate vertices sharing a corner move together and no cracks open.
        const glm::ivec3 q = glm::ivec3(glm::round(v.position * 1000.0f));
        const std::uint32_t key = static_cast<std::uint32_t>(q.x) * 73856093u ^
                                  static_cast<std::uint32_t>(q.y) * 19349663u ^ static_cast<std::uint32_t>(q.z) * 83492791u;
        Vec3 d(Hash01(seed, key) - 0.5f, Hash01(seed + 1, key) - 0.5f, Hash01(seed + 2, key) - 0.5f);
        v.position += d * (2.0f * amount);
    }
}

void Warp(MeshData& mesh, const std::function<Vec3(Vec3)>& warp) {
    for (auto& v : mesh.vertices) v.position = warp(v.position);
}

Bounds MeshBounds(const MeshData& mesh) {
    Bounds b;
    if (mesh.vertices.empty()) return b;
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    // Vertices that DropFaces left unused still count.
    b.min = b.max = mesh.vertices.front().position;
    for (const auto& v : mesh.vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

host::MeshRenderer* AttachMesh(host::GameObject* object, const MeshKit& kit, const MeshLook& look) {
    auto* mr = object->AddComponent<host::MeshRenderer>();
    mr->mesh = kit.Share();
    mr->material.color = look.tint;
    mr->material.emissive = look.emissive;
    mr->material.unlit = look.unlit;
    mr->material.transparent = look.transparent;
    return mr;
}

host::GameObject* MeshChild(host::ObjectSpace& space, host::GameObject* parent, std::string name,
                            const MeshKit& kit, const MeshLook& look, Vec3 position) {
    host::GameObject* o = space.NewObject(std::move(name), parent);
    o->transform().SetLocalPosition(position);
    AttachMesh(o, kit, look);
    return o;
}

void Spinner::Update() {
    transform().SetLocalRotation(transform().localRotation() *
                                 glm::angleAxis(glm::radians(degreesPerSecond * host::Time::deltaTime),
                                                glm::normalize(axis)));
}

void Sway::Update() {
    // The rest pose is taken at the first Update, so a rotation set before then becomes the middle
    // of the swing.
    if (!started_) {
        rest_ = transform().localRotation();
        started_ = true;
    }
    time_ += host::Time::deltaTime;
    // With 10 degrees and a period of 4 the angle is 10 at 1 s, 0 at 2 s and -10 at 3 s. Working
    // from the rest pose each frame prevents drift, but overwrites any other rotation given to the
    // object.
    const float angle = degrees * std::sin(time_ * glm::two_pi<float>() / std::max(period, 0.01f));
    transform().SetLocalRotation(rest_ * glm::angleAxis(glm::radians(angle), glm::normalize(axis)));
}

void FaceCameraAtStart::Update() {
    host::Transform* body = transform().Find("model/body");
    if (!body) return;
    const auto* animator = gameObject()->GetComponent<host::anim::Animator>();
    // Only an object tagged "Player" whose Animator has "isStart" unset is turned round; without
    // an Animator the target is 0.
    const bool waiting = gameObject()->CompareTag("Player") && animator && !animator->GetBool("isStart");
    const float target = waiting ? 180.0f : 0.0f;
    // Covers a share of the remaining angle each frame; the cap at 1 stops a long frame from
    // overshooting. Since this only creeps toward the target, the next line snaps the last 0.05
    // degrees.
    yaw_ += (target - yaw_) * std::min(1.0f, turnRate * host::Time::deltaTime);
    if (std::abs(target - yaw_) < 0.05f) yaw_ = target;
    body->SetLocalRotation(glm::angleAxis(glm::radians(yaw_), Vec3(0, 1, 0)));
}

void SelfRemove::Start() {
    // The delay counts from Start, and an object without a runtime is not scheduled for removal.
    if (gameObject()->runtime()) gameObject()->runtime()->Destroy(gameObject(), seconds);
}

}  // namespace content::art
