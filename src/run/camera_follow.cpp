// The camera's own lag behind the avatar's jumps, and its critically damped return to the authored offset.
#include "run/camera_follow.hpp"

#include <cmath>

#include "host/api.hpp"

namespace game {

using host::Vec3;

void cameraFollow::Start() { offset = transform().localPosition(); }

void cameraFollow::Absorb(const Vec3& jump) {
    lag_ -= Vec3(jump.x, 0, jump.z);
    transform().SetLocalPosition(offset + lag_);
}

void cameraFollow::Update() {
    const float dt = std::max(host::Time::deltaTime, 0.0f);
    if (glm::dot(lag_, lag_) < 1e-8f && glm::dot(lagVelocity_, lagVelocity_) < 1e-8f) {
        lag_ = lagVelocity_ = Vec3(0);
    } else {
        // The exact step of x'' = -2w x' - w^2 x over dt.
        const float w = rate;
        const float decay = std::exp(-w * dt);
        const Vec3 a = lagVelocity_ + lag_ * w;
        lag_ = (lag_ + a * dt) * decay;
        lagVelocity_ = (lagVelocity_ - a * (w * dt)) * decay;
    }
    transform().SetLocalPosition(offset + lag_);
}

}  // namespace game
