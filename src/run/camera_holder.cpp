// The camera holder sits on the avatar's body every frame.
#include "run/camera_holder.hpp"

#include "host/api.hpp"
#include "host/drawn_pose.hpp"

namespace game {

void cameraholder::Update() {
    if (host::GameObject* body = playerBody.get()) {
        transform().SetPosition(body->transform().position());
    } else if ((playerBody = host::FindWithTag("body"))) {
        // Drawn with the body's in-between offset, since it copies a stepped pose every frame.
        auto* follower = gameObject()->GetComponent<host::StepFollower>();
        if (!follower) follower = gameObject()->AddComponent<host::StepFollower>();
        follower->target = playerBody;
    }
}

}  // namespace game
