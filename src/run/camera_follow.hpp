// cameraFollow: on the run's camera, under the camera holder. The holder sits on the avatar's body, so a turn
// tap's sideways nudge, a lane snap or a late turn's step back would throw the picture up to 8 units in one
// frame. The camera takes such a jump up as a lag of its own offset and lets it die out with a short, critically
// damped follow: the picture glides onto the new line instead of cutting to it.
#pragma once
#include "host/behaviour.hpp"
#include "host/math.hpp"

namespace game {

class cameraFollow : public host::Behaviour {
public:
    host::Vec3 offset{0};   // the authored offset under the holder
    float rate = 16;        // 1/s: the lag is mostly gone after about 0.25 s and never overshoots

    void Start() override;
    void Update() override;
    // The avatar jumped by `jump` (world units, the holder has no rotation): the camera stays put for now.
    void Absorb(const host::Vec3& jump);
    const host::Vec3& lag() const { return lag_; }

private:
    host::Vec3 lag_{0};
    host::Vec3 lagVelocity_{0};
};

}  // namespace game
