// stand: a turntable that spins at -60 degrees a second and makes the avatar standing on it jump.
#pragma once
#include "host/behaviour.hpp"
#include "host/object.hpp"

namespace game {

class soundManager;

class stand : public host::Behaviour {
public:
    host::Ref<host::GameObject> TargetPlayer;
    host::Ref<game::soundManager> soundManager;

    void Start() override;
    void FixedUpdate() override;
    void Initiate();
    void Move();
};

}  // namespace game
