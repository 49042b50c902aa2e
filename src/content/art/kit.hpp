// Shared building kit of the art module: composing primitives into one vertex-coloured mesh, attaching
// meshes to objects, colour helpers and the tiny self-contained look behaviours (spin, self-removal).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/behaviour.hpp"
#include "host/math.hpp"
#include "host/render/mesh.hpp"
#include "host/runtime.hpp"
#include "host/scene3d.hpp"

namespace content::art {

using host::Color;
using host::Vec2;
using host::Vec3;
using host::render::MeshData;

// A mesh under construction: parts placed by position, Euler rotation (degrees) and scale.
class MeshKit {
public:
    MeshKit& Add(const MeshData& part, Vec3 position = Vec3(0), Vec3 euler = Vec3(0), Vec3 scale = Vec3(1));
    MeshKit& Add(const MeshKit& other, Vec3 position = Vec3(0), Vec3 euler = Vec3(0), Vec3 scale = Vec3(1));
    // Adds `part` with its local +y turned to point along `direction`.
    MeshKit& Along(const MeshData& part, Vec3 position, Vec3 direction, Vec3 scale = Vec3(1));
    MeshKit& AddQ(const MeshData& part, Vec3 position, const host::Quat& rotation, Vec3 scale = Vec3(1));
    // Adds `part` twice, at `position` and mirrored across the xy plane (z -> -z): left and right pairs.
    MeshKit& Pair(const MeshData& part, Vec3 position, Vec3 euler = Vec3(0), Vec3 scale = Vec3(1));
    bool empty() const { return data.vertices.empty(); }
    std::shared_ptr<const MeshData> Share() const { return std::make_shared<const MeshData>(data); }
    MeshData data;
};

glm::vec4 V(const Color& c);
Color Mix(const Color& a, const Color& b, float t);
Color Shade(const Color& c, float factor);  // multiplies rgb

// Primitive shortcuts taking host colours.
MeshData BoxM(Vec3 size, const Color& c);
MeshData RBoxM(Vec3 size, float radius, const Color& c, int segments = 2);
MeshData SphereM(float radius, const Color& c, int rings = 6, int segments = 10);
MeshData CylM(float radius, float height, const Color& c, int segments = 10);
MeshData ConeM(float radius, float height, const Color& c, int segments = 10);
MeshData TorusM(float radius, float tube, const Color& c, int segments = 14, int sides = 6);
MeshData WedgeM(Vec3 size, const Color& c);
// A cut cone, upright along y from -height/2 (radius r0) to +height/2 (radius r1).
MeshData FrustumM(float r0, float r1, float height, const Color& c, int segments = 10);
// The cap of a sphere of `radius` above the height `from` (flat underneath), in the sphere's coordinates.
MeshData CapM(float radius, float from, const Color& c, int rings = 8, int segments = 12);
// A flat quad of `size` (x, z) facing +y: paint on a surface, where a box's sides would never show.
MeshData DecalM(Vec2 size, const Color& c);
// A flat strip from `a` to `b`, `width` across, facing `normal` (a line painted on a wall).
MeshData StripM(Vec3 a, Vec3 b, Vec3 normal, float width, const Color& c);
// The front half of an ellipsoid of `radii`, bulging out of a wall along +z (its rim lies in z 0): a bump
// that shows only its outside, 18 facets where a whole sphere would take three times as many. `coarse`: the
// same bump from far away, 6 facets from its rim to its tip.
MeshData LobeM(Vec3 radii, const Color& c, bool coarse = false);
// A flat-bottomed dome: the upper half of a sphere of `radius` (base at y 0).
MeshData DomeM(float radius, const Color& c, int rings = 3, int segments = 10);

// Per-triangle recolouring by the triangle's centroid and face normal (stripes, bands, dots).
void Paint(MeshData& mesh, const std::function<Color(Vec3 centroid, Vec3 normal, Color current)>& paint);
// The same mesh without the triangles whose normal points along `facing` (within a few degrees): faces another
// part always covers, which a software rasteriser would otherwise shade and then paint over.
MeshData DropFaces(const MeshData& mesh, Vec3 facing);
// Moves every vertex by a repeatable pseudo-random offset of up to `amount` (lumpy rocks, clods, clouds).
// Vertices at the same place move together, so the surface stays closed.
void Jitter(MeshData& mesh, float amount, std::uint32_t seed);
// Moves every vertex through `warp` (bends, tapers).
void Warp(MeshData& mesh, const std::function<Vec3(Vec3)>& warp);
// A repeatable pseudo-random number in 0..1 for (seed, i).
float Hash01(std::uint32_t seed, std::uint32_t i);

// Lowest and highest vertex of a mesh.
struct Bounds {
    Vec3 min{0}, max{0};
};
Bounds MeshBounds(const MeshData& mesh);

struct MeshLook {
    bool emissive = false;
    bool unlit = false;
    bool transparent = false;
    Color tint = Color::White();
};
// Adds a MeshRenderer drawing `kit` to `object`.
host::MeshRenderer* AttachMesh(host::GameObject* object, const MeshKit& kit, const MeshLook& look = {});
// A new child object named `name` at `position` drawing `kit`.
host::GameObject* MeshChild(host::ObjectSpace& space, host::GameObject* parent, std::string name,
                            const MeshKit& kit, const MeshLook& look = {}, Vec3 position = Vec3(0));

// Spins its object about a local axis (a look only: the saw blade, the floating ring, the coin).
class Spinner : public host::Behaviour {
public:
    Vec3 axis{0, 0, 1};
    float degreesPerSecond = 360;
    void Update() override;
};

// Swings its object to and fro about a local axis (a look that keeps one face toward the viewer).
class Sway : public host::Behaviour {
public:
    Vec3 axis{0, 1, 0};
    float degrees = 30;  // each way
    float period = 3;    // seconds for a full swing
    void Update() override;

private:
    float time_ = 0;
    host::Quat rest_{1, 0, 0, 0};
    bool started_ = false;
};

// On the start screen (its root is the "Player" and the animator's "isStart" is still false) the avatar turns
// its body round to face the camera behind it; once the run starts it turns back to run ahead. Only the body
// turns: the root's yaw is the run's.
class FaceCameraAtStart : public host::Behaviour {
public:
    float turnRate = 9;  // how quickly it turns (per second, eased)
    void Update() override;

private:
    float yaw_ = 0;
};

// Removes its object `seconds` after it starts (the envoy's fork left at a death spot).
class SelfRemove : public host::Behaviour {
public:
    float seconds = 3;
    void Start() override;
};

}  // namespace content::art
