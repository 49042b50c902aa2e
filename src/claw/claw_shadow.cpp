// clawshadow: follows the claw's x and z on the pit's floor.
#include "claw/claw_shadow.hpp"

namespace game {

void clawshadow::Update() {
    host::GameObject* c = target.get();
    if (!c) return;
    const host::Vec3 p = c->transform().position();
    transform().SetPosition(host::Vec3(p.x, floorY, p.z));
}

}  // namespace game
