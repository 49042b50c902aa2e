// The physics bridge: keeps the Bullet world in step with Rigidbody and Collider components, steps it in each
// fixed step, writes simulated poses back, and turns contact events into behaviour callbacks.
#pragma once
#include <memory>

#include "host/physics/rigidbody.hpp"
#include "host/runtime.hpp"

namespace host {

class PhysicsSystem : public System {
public:
    explicit PhysicsSystem(Runtime& runtime);
    ~PhysicsSystem() override;

    void SetGravity(const Vec3& g);
    Vec3 gravity() const;
    void FixedStep(float dt) override;

    // Component hooks.
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void Register(Collider* c);
    void Unregister(Collider* c);
    void MarkDirty(GameObject* o);  // colliders or bodies changed: rebuild the affected bodies before the next step

    struct Impl;

private:
    friend class Rigidbody;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
