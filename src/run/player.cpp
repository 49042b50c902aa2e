// The avatar: its start, its physics step (death plane, rest-height check, progress, levels, turn rotation,
// travel, trail) and its contacts with the track's surfaces, saws and tall grass.
#include "run/player.hpp"

#include <algorithm>
#include <string>

#include "audio/sound_manager.hpp"
#include "host/anim/animator.hpp"
#include "host/api.hpp"
#include "host/physics/rigidbody.hpp"
#include "profile/game_data_obj.hpp"
#include "run/control.hpp"

namespace game {

using host::Vec3;

namespace {

// How long the contact flags outlive a contact lost while running (no jump), and how far the avatar may drop
// meanwhile before it counts as falling (a seam's dip is a few hundredths).
constexpr double kHoldSeconds = 0.1;
constexpr float kHoldDrop = 0.15f;

bool IsTurnSurface(const std::string& tag) { return tag == "turnleft" || tag == "turnright" || tag == "turnback"; }

// The animator of a touched object, or of the decoration it belongs to (a trigger child of the tall grass).
host::anim::Animator* AnimatorNear(host::GameObject* o) {
    if (!o) return nullptr;
    if (auto* a = o->GetComponent<host::anim::Animator>()) return a;
    host::Transform* parent = o->transform().parent();
    return parent ? parent->gameObject()->GetComponent<host::anim::Animator>() : nullptr;
}

}  // namespace

void player::Start() {
    GameDataObjScript = host::FindComponent<game::GameDataObj>("GameDataObj");
    soundManager = host::FindComponent<game::soundManager>("soundManager");
    if (host::ActiveSceneName() != "01") return;  // skin models also stand in other scenes: nothing more there
    levelUp = false;
    speed = 30;
    PrevAddSpeedz = 0;
    GameController = host::FindWithTag("GameController");
    GameControllerScript = GameController ? GameController->GetComponent<game::control>() : nullptr;
    deathplane = host::Find("deathPlane");
    const Vec3 p = transform().position();
    if (deathplane) deathplane->transform().SetPosition(Vec3(p.x, p.y - 5, p.z));
    rotateY = transform().eulerAngles().y;
}

void player::FixedUpdate() {
    if (host::ActiveSceneName() != "01") return;
    const float step = host::Time::deltaTime;
    host::Transform& t = transform();
    Vec3 p = t.position();

    // 1. The death plane stays under the avatar.
    if (host::GameObject* plane = deathplane.get())
        plane->transform().SetPosition(Vec3(p.x, plane->transform().position().y, p.z));

    game::control* run = GameControllerScript.get();
    if (!run || !run->isStart) return;

    // The hold after a landing's sink runs out.
    if (holding_ && (host::Time::fixedTime > holdUntil_ + 1e-9 || p.y < holdFloorY_)) EndContactHold();

    // 3. Rest-height check.
    if (auto* rb = gameObject()->GetComponent<host::Rigidbody>())
        if (host::Approximately(rb->velocity(), Vec3(0)) && p.y > 4.4f && p.y < 4.6f && !leftTouch && !rightTouch &&
            !backTouch)
            normalTouch = true;

    // 4. Progress: speed and score every 10 units of z.
    if (p.z - static_cast<float>(PrevAddSpeedz) > 10) {
        PrevAddSpeedz = host::WrapAdd(PrevAddSpeedz, 10);
        if (speed < 60) speed += 0.05f;
        run->Score = host::WrapAdd(run->Score, 1);
    }

    // 5. Levels, only while the avatar is up on the track.
    if (p.y >= 3.5f) {
        const char* skin = nullptr;
        if (p.z > 1000 && p.z < 2000 && !levelUp) {
            levelUp = true;
            skin = "Pyramid";
        } else if (p.z > 2000 && p.z < 4000 && levelUp) {
            levelUp = false;
            skin = "Building";
        } else if (p.z > 4000 && p.z < 6000 && !levelUp) {
            levelUp = true;
            skin = "Hades' envoy";
        } else if (p.z > 6000 && levelUp) {
            levelUp = false;
            skin = "Photon";
        }
        if (skin) {
            run->level += 1;
            run->InitiateGameObj();
            run->cameraColorChange = true;
            if (game::GameDataObj* keeper = GameDataObjScript.get()) keeper->AddPendingUnlockSkin(skin);
        }
    }

    // 6. Turn rotation.
    if (moveLeft) {
        t.SetRotation(host::Lerp(t.rotation(), host::Euler(0, rotateY - 90, 0), 30 * step));
        if (t.eulerAngles().y < 0.01f) moveLeft = moveRight = moveBack = false;
    } else if (moveRight) {
        t.SetRotation(host::Lerp(t.rotation(), host::Euler(0, rotateY + 90, 0), 30 * step));
        if (t.eulerAngles().y > 179.99f) moveLeft = moveRight = moveBack = false;
    } else if (moveBack) {
        t.SetRotation(host::Lerp(t.rotation(), host::Euler(0, rotateY, 0), 30 * step));
        const float yaw = t.eulerAngles().y;
        if (yaw > 89.99f && yaw < 90.01f) moveLeft = moveRight = moveBack = false;
    }

    // 7. Travel, by position.
    if (left)
        t.Translate(Vec3(-speed * step, 0, 0));
    else if (right)
        t.Translate(Vec3(speed * step, 0, 0));
    else
        t.Translate(Vec3(0, 0, speed * step));

    // 8. Trail.
    SpawnMoveParticle();
}

host::GameObject* player::MoveParticleTemplate() const {
    const game::control* run = GameControllerScript.get();
    if (!run) return nullptr;
    const game::GameDataObj* keeper = GameDataObjScript.get();
    std::string name;
    if (keeper && keeper->characterSelected >= 0 &&
        static_cast<std::size_t>(keeper->characterSelected) < keeper->skinname.size())
        name = keeper->skinname[static_cast<std::size_t>(keeper->characterSelected)];
    if (name == "Hades' envoy") return run->purplemoveParticle.get();
    if (name == "Photon") return run->whitemoveParticle.get();
    if (name == "Dirt") return run->dirtmoveParticle.get();
    return run->moveParticle.get();
}

void player::SpawnMoveParticle() {
    host::GameObject* effect = MoveParticleTemplate();
    if (!effect) return;
    const Vec3 p = transform().position();
    host::Instantiate(effect, Vec3(p.x, p.y - 3, p.z), transform().rotation());
}

void player::SpawnJumpParticle() {
    host::GameObject* effect = MoveParticleTemplate();
    if (!effect) return;
    for (int i = 0; i < 30; ++i) host::Instantiate(effect, transform().position(), transform().rotation());
}

// ---------------------------------------------------------------- contacts

bool player::CountsLanding() const { return isJump && transform().position().z >= 80; }

void player::EndContactHold() {
    if (!holding_) return;
    holding_ = false;
    normalTouch = leftTouch = rightTouch = backTouch = false;
}

void player::Touch(host::GameObject* piece, bool begins) {
    const std::string& tag = piece->tag();
    if (IsTurnSurface(tag) || tag == "normalground") holding_ = false;  // touching again
    // A jump that comes down on a turn piece has landed: it must not count as landing later on the next plain
    // piece the avatar runs onto (that would sink the piece under a running avatar).
    if (begins && airborne_ && IsTurnSurface(tag) && CountsLanding()) {
        isJump = false;
        airborne_ = false;
    }
    if (tag == "normalground") {
        host::Transform* parent = piece->transform().parent();
        if (begins && parent && CountsLanding()) {
            game::control* run = GameControllerScript.get();
            if (soundManager) soundManager->PlaySound(soundManager->ground);
            isJump = false;
            airborne_ = false;
            parent->SetPosition(parent->position() - Vec3(0, 1, 0));
            sunkPiece_ = parent->gameObject();
            sunkAt_ = host::Time::fixedTime;
            SpawnJumpParticle();
            if (run) {
                if (run->coinStep != 0) {
                    run->coinStep -= 1;
                } else {
                    if (run->coin) host::Instantiate(run->coin.get(), transform().position(), host::Euler(90, 0, 0));
                    run->currentGameCoin = host::WrapAdd(run->currentGameCoin, 1);
                    run->coinStep = host::Random::draw(3, 8);
                    if (GameDataObjScript) GameDataObjScript->SaveData();
                }
            }
        }
        currentGround = piece;
        normalTouch = true;
        leftTouch = rightTouch = backTouch = false;
    } else if (tag == "turnleft") {
        currentGround = piece;
        leftTouch = true;
        normalTouch = rightTouch = backTouch = false;
    } else if (tag == "turnright") {
        currentGround = piece;
        rightTouch = true;
        normalTouch = leftTouch = backTouch = false;
    } else if (tag == "turnback") {
        currentGround = piece;
        normalTouch = false;
        backTouch = true;
    } else if (tag == "saw" && begins) {
        if (GameControllerScript) GameControllerScript->GameOver();
    }
}

// Where a turn piece's arriving lane reaches back over the piece before it, the avatar touches both; the turn
// surface's contact is taken after the ground's, so that a tap there turns instead of jumping.
void player::TouchTurnAfter(host::GameObject* ground) {
    host::Transform* groundPiece = ground->transform().parent();
    for (const host::Ref<host::GameObject>& o : touching_) {
        host::GameObject* s = o.get();
        if (!s || !s->activeInHierarchy() || !(s->CompareTag("turnleft") || s->CompareTag("turnright"))) continue;
        if (s->transform().parent() == groundPiece) continue;
        Touch(s, false);
        return;
    }
}

void player::OnCollisionEnter(const host::Collision& collision) {
    if (!collision.gameObject) return;
    host::GameObject* piece = collision.gameObject;
    if (std::find(touching_.begin(), touching_.end(), piece) == touching_.end()) touching_.emplace_back(piece);
    Touch(piece, true);
    if (piece->CompareTag("normalground")) TouchTurnAfter(piece);
}

void player::OnCollisionStay(const host::Collision& collision) {
    if (!collision.gameObject) return;
    Touch(collision.gameObject, false);
    if (collision.gameObject->CompareTag("normalground")) TouchTurnAfter(collision.gameObject);
}

void player::OnCollisionExit(const host::Collision& collision) {
    if (!collision.gameObject) return;
    host::GameObject* piece = collision.gameObject;
    host::Transform* parent = piece->transform().parent();
    if (piece->CompareTag("normalground") && parent && CountsLanding()) {
        parent->SetPosition(parent->position() - Vec3(0, 1, 0));  // the take-off of a jump
        SpawnJumpParticle();
    }
    std::erase_if(touching_, [&](const host::Ref<host::GameObject>& o) { return !o || o.get() == piece; });
    if (isJump && touching_.empty()) airborne_ = true;
    // Lost while running: the flags hold (see player.hpp) until it touches again or the hold ends (FixedUpdate).
    if (!isJump && touching_.empty() && (normalTouch || leftTouch || rightTouch || backTouch)) {
        const bool sankAway = piece->CompareTag("normalground") && parent &&
                              parent->gameObject() == sunkPiece_.get() &&
                              host::Time::fixedTime - sunkAt_ <= kHoldSeconds;
        holding_ = true;
        holdUntil_ = host::Time::fixedTime + kHoldSeconds;
        holdFloorY_ = sankAway ? -1e9f : transform().position().y - kHoldDrop;
        return;
    }
    holding_ = false;
    normalTouch = leftTouch = rightTouch = backTouch = false;
    for (const host::Ref<host::GameObject>& o : touching_)
        if (o->activeInHierarchy()) Touch(o.get(), false);
}

void player::OnTriggerEnter(host::Collider& other) {
    host::GameObject* o = other.gameObject();
    if (!o) return;
    if (o->CompareTag("grasstall")) {
        if (host::anim::Animator* a = AnimatorNear(o)) a->SetTrigger("touch");
    } else if (o->CompareTag("saw")) {
        if (GameControllerScript) GameControllerScript->GameOver();
    }
}

}  // namespace game
