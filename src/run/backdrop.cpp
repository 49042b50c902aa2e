// The backdrop layers trail the camera holder with a smoothing step; the horizon is pinned to the avatar.
#include "run/backdrop.hpp"

#include "host/api.hpp"
#include "host/drawn_pose.hpp"

namespace game {

using host::Vec3;

// k is the share of the gap that remains, not the share that is closed. With a step of 0.02 s k is
// 0.8, so a layer 10 units behind is 8 behind afterwards. The clamp keeps the result between
// target and position.
Vec3 SmoothingStep(const Vec3& target, const Vec3& position, float step) {
    return target + (position - target) * host::Clamp01(40 * step);
}

void bgPlane::Start() {
    Cam = host::FindWithTag("camholder");
    if (!Cam) return;
    const Vec3 p = transform().position();
    // The shift of 60 in x is applied once, here; FixedUpdate passes the layer's own x and y as
    // the target, so from then on only z moves.
    transform().SetPosition(Vec3(p.x - 60, p.y, Cam->transform().position().z));
}

void bgPlane::FixedUpdate() {
    if (!Cam) return;
    const Vec3 p = transform().position();
    transform().SetPosition(SmoothingStep(Vec3(p.x, p.y, Cam->transform().position().z), p, host::Time::deltaTime));
}

void bgground::Start() {
    Cam = host::FindWithTag("camholder");
    if (!Cam) return;
    const Vec3 p = transform().position();
    const Vec3 h = Cam->transform().position();
    transform().SetPosition(Vec3(p.x - 60, h.y - 100, h.z + 50));
}

void bgground::FixedUpdate() {
    if (!Cam) return;
    const Vec3 h = Cam->transform().position();
    // These offsets differ from the ones in Start, so the layer glides to its running place over
    // the first steps.
    transform().SetPosition(
        SmoothingStep(Vec3(h.x - 200, h.y - 115, h.z + 50), transform().position(), host::Time::deltaTime));
}

void cloud::Start() {
    Cam = host::FindWithTag("camholder");
    if (!Cam) return;
    const Vec3 p = transform().position();
    const Vec3 h = Cam->transform().position();
    transform().SetPosition(Vec3(p.x, h.y + 65, h.z));
}

void cloud::FixedUpdate() {
    if (!Cam) return;
    const Vec3 p = transform().position();
    const Vec3 h = Cam->transform().position();
    // x is its own target and stays put; height and depth trail the holder.
    transform().SetPosition(SmoothingStep(Vec3(p.x, h.y + 65, h.z), p, host::Time::deltaTime));
}

// Taken before Update first moves the horizon. Only x is used later, as a fixed sideways offset
// from the avatar.
void bghorizon::Awake() { oriPos = transform().position(); }

void bghorizon::Update() {
    // The search repeats each frame until an avatar is found; pinning begins on the frame after
    // that.
    if (host::GameObject* avatar = player.get()) {
        const Vec3 a = avatar->transform().position();
        transform().SetPosition(Vec3(oriPos.x + a.x, a.y - 75, a.z + 30));
    } else if ((player = host::FindWithTag("Player"))) {
        // Pinned to a stepped pose every frame: drawn with the avatar's in-between offset.
        auto* follower = gameObject()->GetComponent<host::StepFollower>();
        // An existing follower is reused, so finding an avatar again does not add a second one.
        if (!follower) follower = gameObject()->AddComponent<host::StepFollower>();
        follower->target = player;
    }
}

}  // namespace game
