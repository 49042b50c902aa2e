// cameraholder: the camera rig's root ("cameraholder", tag "camholder"). Every frame it sits on the avatar's
// body (the part tagged "body"), looking for it until it exists; the camera hangs under it at an authored offset.
#pragma once
#include "host/behaviour.hpp"
#include "host/object.hpp"

namespace game {

class cameraholder : public host::Behaviour {
public:
    host::Ref<host::GameObject> playerBody;

    void Update() override;
};

}  // namespace game
