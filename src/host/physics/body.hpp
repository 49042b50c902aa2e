// Descriptions of physics bodies and their shapes, and the handle that names a body in a physics World.
// Plain data only: the scene bridge fills these from rigid-body and collider components.
#pragma once
#include <compare>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace host::physics {

// Names a body in one World. Slots are reused after Remove, with a new generation, so a stale handle never
// reaches a newer body. The default value names nothing. Ordered by slot, then generation: events are
// sorted by this order.
struct BodyId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    auto operator<=>(const BodyId&) const = default;
};

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class ShapeType { Box, Sphere, Capsule };

// One collider of a body, placed in the body's frame.
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    glm::vec3 halfExtents{0.5f};  // Box
    float radius = 0.5f;          // Sphere, Capsule
    float height = 2.0f;          // Capsule: total length tip to tip along local y (at least 2 * radius)
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool isTrigger = false;  // overlaps only: reports TriggerEnter/TriggerExit, never pushes anything
    int userId = 0;          // free for the caller (the bridge keeps its collider's id here)
};

// Dynamic bodies are moved by the simulation; Static and Kinematic ones only by code through SetPose
// (both push dynamic bodies when moved that way).
enum class BodyKind { Dynamic, Static, Kinematic };

struct BodyDesc {
    BodyKind kind = BodyKind::Dynamic;
    float mass = 1.0f;  // Dynamic only, > 0
    std::vector<ShapeDesc> shapes;  // events name a shape by its index in this list
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float friction = 0.5f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    bool neverSleep = false;
    glm::bvec3 freezePosition{false};  // world axes the body never moves along
    glm::bvec3 freezeRotation{false};  // world axes the body never rotates about
    bool useGravity = true;
    std::uint64_t userData = 0;  // free for the caller
};

}  // namespace host::physics
