// clawshadow: the drop guide under the prize room's claw. Each frame it puts its object straight below the
// claw, on the ball pit's floor, so the player sees where the claw will come down.
#pragma once
#include "host/behaviour.hpp"
#include "host/object.hpp"

namespace game {

class clawshadow : public host::Behaviour {
public:
    host::Ref<host::GameObject> target;  // the claw
    float floorY = 0;                    // height of the pit's floor

    void Update() override;
};

}  // namespace game
