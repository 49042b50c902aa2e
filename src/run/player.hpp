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
    // A jump tap ends any hold of normalTouch left by a landing's sink (a tap jumps once).
    void EndSinkHold();

private:
    void Touch(host::GameObject* piece, bool begins);
    bool CountsLanding() const;  // isJump, z 80 or more
    host::GameObject* MoveParticleTemplate() const;

    // A jump has left the ground since its tap (a contact ended while isJump was set).
    bool airborne_ = false;
    // The piece a landing just sank, and when: the contact that ends because it sank keeps normalTouch for a
    // short while, so a tap right after a landing still jumps.
    host::Ref<host::GameObject> sunkPiece_;
    double sunkAt_ = -1;
    bool holdingNormal_ = false;
};

}  // namespace game
