// Behaviour: the one base class of the game's classes. Its callbacks are empty by default; the Runtime calls
// them in the order written at the top of runtime.cpp.
#pragma once
#include "host/math.hpp"
#include "host/object.hpp"
#include "host/routine.hpp"

namespace host {

class Collider;

// What a contact callback is told: the other object (the owner of the collider touched) and where.
struct Collision {
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
};

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o), enabled(o.enabled) {}
    Behaviour& operator=(const Behaviour&) = delete;

    bool enabled = true;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

    // Hands a routine to the scheduler; it belongs to this behaviour's object.
    void StartRoutine(Routine routine);

    bool started() const { return started_; }

private:
    friend class Runtime;
    bool started_ = false;
    bool awoken_ = false;
    bool removed_ = false;
    std::size_t slot_ = 0;
};

}  // namespace host
