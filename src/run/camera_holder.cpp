// The camera holder sits on the avatar's body every frame.
#include "run/camera_holder.hpp"

#include "host/api.hpp"

namespace game {

void cameraholder::Update() {
    if (host::GameObject* body = playerBody.get())
        transform().SetPosition(body->transform().position());
    else
        playerBody = host::FindWithTag("body");
}

}  // namespace game
