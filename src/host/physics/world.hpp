// The physics world of a scene: rigid bodies named by handles, a fixed step, and the contact and trigger
// events of each step. Independent of the scene's object model: the scene bridge maps rigid-body and collider
// components onto bodies and shapes and routes the events back to their owners. The engine stays inside.
//
// Behaviour the game relies on:
// - Step(dt) runs exactly one simulation step of dt (the host always passes 0.02 s): no substeps, no
//   interpolation. Gravity defaults to (0, -9.81, 0).
// - A contact is a point at distance 0 or less between two solid shapes. Each step the touching pairs of
//   (body, shape) couples are diffed against the previous step: Begin for a new pair, Stay for a continuing
//   one, End for one that stopped touching. Triggers give TriggerEnter/TriggerExit (no stay); a trigger on a
//   dynamic body senses every solid shape, one on a static or kinematic body senses dynamic bodies only, and
//   two triggers never sense each other.
//   Events() of a step holds all End/TriggerExit first, then all Begin/TriggerEnter, then all Stay, each
//   group sorted by (a, shapeA, b, shapeB), so the same play gives the same events on every run.
// - Remove and SetEnabled(false) deliver no event at once: the pairs of that body End (or TriggerExit) in the
//   events of the next Step, still naming the old BodyId (Valid() is already false for a removed one).
//   Disabling and enabling again between two steps is invisible.
// - Contacts and overlaps are found at the poses the bodies have when Step starts, so a SetPose is seen by
//   the very next Step; a body added inside a trigger gets its TriggerEnter in its first Step.
// - Velocity clean-up: after each step a dynamic body that touches something at rest (a static body, or a
//   body moving slower than the threshold) and moves slower than kRestSpeed itself has its linear and angular
//   velocity set to exactly zero, so a settled body reads zero velocity even when code slides it along the
//   ground with SetPose every step. The motion of that step is kept; only the leftover solver jitter goes.
// - Static bodies that code moves with SetPose become kinematic for good, so the engine derives their
//   velocity from the move and pushes (lifts) the dynamic bodies on them. A far jump (recycling a track
//   piece) is such a move too: whatever the piece overlaps where it lands is pushed out hard for one step.
// - No continuous collision: a body should not move more than about its own size in one step.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "host/physics/body.hpp"
#include "host/physics/contact_event.hpp"

namespace host::physics {

struct WorldDesc {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    // Where failures are logged (one line each, no newline). Empty: standard error.
    std::function<void(std::string_view)> log;
};

class World {
public:
    // Below this speed (units/s, and rad/s for spin) a body at rest on something reads exactly zero.
    static constexpr float kRestSpeed = 0.02f;

    explicit World(const WorldDesc& desc = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Adds a body; returns an empty BodyId (and logs why) when the description is unusable: a dynamic body
    // without a positive mass, a shape with a non-positive or non-finite size, a non-finite pose.
    BodyId Add(const BodyDesc& desc);
    void Remove(BodyId id);
    bool Valid(BodyId id) const;
    std::size_t BodyCount() const;

    // Code moved it: a teleport for a dynamic body (its velocity is kept), a move for a static or kinematic one
    // (it pushes what it meets). Wakes the body.
    void SetPose(BodyId id, glm::vec3 position, glm::quat rotation);
    Pose GetPose(BodyId id) const;

    glm::vec3 GetVelocity(BodyId id) const;
    glm::vec3 GetAngularVelocity(BodyId id) const;
    // Dynamic bodies only; frozen axes stay zero. Wakes the body.
    void SetVelocity(BodyId id, glm::vec3 velocity);
    void SetAngularVelocity(BodyId id, glm::vec3 velocity);
    // Dynamic bodies only: acts during the next Step only (an impulse of force * dt). Wakes the body.
    void AddForce(BodyId id, glm::vec3 force);

    // Linear and angular locks along/about world axes; all false releases. A locked axis also loses its velocity.
    void SetFreeze(BodyId id, glm::bvec3 position, glm::bvec3 rotation);
    // A disabled body leaves the simulation (no contacts, no motion) until it is enabled again, where it was.
    void SetEnabled(BodyId id, bool enabled);
    bool IsEnabled(BodyId id) const;
    // False once the engine has put the body to sleep (it rests); neverSleep bodies are always awake.
    bool IsAwake(BodyId id) const;

    BodyKind Kind(BodyId id) const;
    std::uint64_t UserData(BodyId id) const;
    // The userId of shape `shape` of the body, or 0.
    int ShapeUserId(BodyId id, int shape) const;

    void SetGravity(glm::vec3 gravity);
    glm::vec3 Gravity() const;

    void Step(float dt);
    // The events of the last Step, in delivery order (see the top of this file).
    const std::vector<ContactEvent>& Events() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host::physics
