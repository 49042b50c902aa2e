// player: the avatar of the run. It runs forward on its own once the run has started, keeps track through its
// contacts of the kind of piece under it, sinks pieces on landings and drops coins, gains speed, score and
// levels, and ends the run on saws. The taps it answers are carried out by control.Move (control.cpp).
#pragma once
#include <cstdint>
#include <vector>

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
    // A tap that acted ends any hold of the contact flags (see below): one tap, one action.
    void EndContactHold();

private:
    void Touch(host::GameObject* piece, bool begins);
    void TouchTurnAfter(host::GameObject* ground);
    bool CountsLanding() const;  // isJump, z 80 or more
    host::GameObject* MoveParticleTemplate() const;

    // The surfaces touched now, in the order their contacts began: when one contact ends, the flags of those
    // still touched are set again at once (the avatar crossing from one piece onto the next never stands on
    // "nothing" for a step, which ate taps at every piece's edge).
    std::vector<host::Ref<host::GameObject>> touching_;
    // A jump has left the ground since its tap (a contact ended while isJump was set).
    bool airborne_ = false;
    // The piece a landing just sank, and when. A running avatar that loses its last contact without a jump
    // (the piece sank away under it after a landing, or it dipped a hair at the seam onto the next piece) keeps
    // its contact flags until it touches again, 0.1 s pass, or (but for the sink) it drops clearly: so a tap
    // right after a landing or at a piece's edge still acts, while taps in the air still do nothing.
    host::Ref<host::GameObject> sunkPiece_;
    double sunkAt_ = -1;
    bool holding_ = false;
    double holdUntil_ = 0;
    float holdFloorY_ = 0;
};

}  // namespace game
