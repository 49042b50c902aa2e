// The run's backdrop followers: three layers (background plane, far ground, clouds) that trail the camera
// holder with a smoothing step every physics step, and the horizon pinned at an offset from the avatar.
#pragma once
#include "host/behaviour.hpp"
#include "host/math.hpp"
#include "host/object.hpp"

namespace game {

// T + (P - T) * k with k = 40 * step, clamped to 0..1.
host::Vec3 SmoothingStep(const host::Vec3& target, const host::Vec3& position, float step);

class bgPlane : public host::Behaviour {
public:
    host::Ref<host::GameObject> Cam;
    void Start() override;
    void FixedUpdate() override;
};

class bgground : public host::Behaviour {
public:
    host::Ref<host::GameObject> Cam;
    void Start() override;
    void FixedUpdate() override;
};

class cloud : public host::Behaviour {
public:
    host::Ref<host::GameObject> Cam;
    void Start() override;
    void FixedUpdate() override;
};

class bghorizon : public host::Behaviour {
public:
    host::Ref<host::GameObject> player;
    host::Vec3 oriPos{0};
    void Awake() override;
    void Update() override;
};

}  // namespace game
