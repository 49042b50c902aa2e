// tempcamp: a simple follower that copies the x and z of an authored object every frame.
#pragma once
#include "host/behaviour.hpp"
#include "host/object.hpp"

namespace game {

class tempcamp : public host::Behaviour {
public:
    host::Ref<host::GameObject> player;
    void Update() override;
};

}  // namespace game
