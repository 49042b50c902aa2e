// player: the avatar of the run. It runs forward on its own once the run has started, keeps track through its
// contacts of the kind of piece under it, sinks pieces on landings and drops coins, gains speed, score and
// levels, and ends the run on saws. The taps it answers are carried out by control.Move (control.cpp).
#pragma once
#include <cstdint>

#include "host/behaviour.hpp"
#include "host/object.hpp"

namespace host {
class Collider;
}

namespace game {

class control;
class soundManager;
class GameDataObj;

class player : public host::Behaviour {
public:
    bool normalTouch = false;
    bool leftTouch = false;
    bool rightTouch = false;
    bool backTouch = false;
    bool normal = false, left = false, right = false, back = false;
    bool moveLeft = false, moveRight = false, moveBack = false;
    bool isJump = false;
    host::Ref<host::GameObject> currentGround;
    host::Ref<host::GameObject> GameController;
    host::Ref<host::GameObject> deathplane;
    host::Ref<game::control> GameControllerScript;
    bool levelUp = false;
    host::Ref<game::soundManager> soundManager;
    host::Ref<game::GameDataObj> GameDataObjScript;
    float speed = 0;
    std::int32_t PrevAddSpeedz = 0;
    float rotateY = 0;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const host::Collision& collision) override;
    void OnCollisionStay(const host::Collision& collision) override;
    void OnCollisionExit(const host::Collision& collision) override;
    void OnTriggerEnter(host::Collider& other) override;

    void SpawnMoveParticle();
    void SpawnJumpParticle();

private:
    void Touch(host::GameObject* piece, bool begins);
    bool CountsLanding() const;  // isJump, z 80 or more
    host::GameObject* MoveParticleTemplate() const;
};

}  // namespace game
