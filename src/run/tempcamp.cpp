// The follower copies its target's x and z.
#include "run/tempcamp.hpp"

namespace game {

void tempcamp::Update() {
    if (host::GameObject* target = player.get()) {
        const host::Vec3 p = target->transform().position();
        transform().SetPosition(host::Vec3(p.x, transform().position().y, p.z));
    }
}

}  // namespace game
