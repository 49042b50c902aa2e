// Physics components: a Rigidbody makes its object (and the colliders under it) one simulated body;
// colliders without a Rigidbody above them are static surfaces that code may move by their transform.
// Contact and trigger callbacks reach the behaviours of the collider's object and of the body's object.
#pragma once
#include <cstdint>

#include "host/math.hpp"
#include "host/object.hpp"

namespace host {

class PhysicsSystem;

enum class ForceMode { Force, Impulse, VelocityChange };

// Axis locks, combinable with |.
enum Constraints : std::uint32_t {
    kNoConstraints = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& o);
    ~Rigidbody() override;

    float mass = 1;
    bool useGravity = true;
    bool isKinematic = false;   // moved only by code through its transform
    bool neverSleep = false;
    float drag = 0;
    float angularDrag = 0.05f;
    float friction = 0.5f;
    float bounciness = 0;

    std::uint32_t constraints() const { return constraints_; }
    void SetConstraints(std::uint32_t c);

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& v);
    // A Force acts over the next physics step; an Impulse or VelocityChange at once.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

    void OnAttach() override;
    void OnDetach() override;
    void OnActiveChanged(bool active) override;

private:
    friend class PhysicsSystem;
    std::uint32_t constraints_ = kNoConstraints;
    PhysicsSystem* system_ = nullptr;
    std::uint64_t body_ = 0;      // backend handle
    Vec3 pendingVelocity_{0};     // velocity set before the body exists
    bool hasPendingVelocity_ = false;
};

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), center(o.center) {}
    ~Collider() override;
    bool isTrigger = false;
    Vec3 center{0};

    void OnAttach() override;
    void OnDetach() override;
    void OnActiveChanged(bool active) override;
    // The body this collider belongs to (the nearest Rigidbody above or at its object), if any.
    Rigidbody* attachedRigidbody() const;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1};
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;  // along local y, caps included
};

}  // namespace host
