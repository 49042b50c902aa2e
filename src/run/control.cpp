// The run controller: scene start, the frame update (track requests, camera background, reward buttons), the
// tap (start, restart, and the avatar's jump and turns), the game over, the advert reward and the restart.
#include "run/control.hpp"

#include <string>

#include "audio/sound_manager.hpp"
#include "host/anim/animator.hpp"
#include "host/api.hpp"
#include "host/physics/rigidbody.hpp"
#include "host/scene3d.hpp"
#include "host/ui/widgets.hpp"
#include "profile/game_data_obj.hpp"
#include "run/camera_follow.hpp"
#include "run/player.hpp"
#include "services/ads_manager.hpp"
#include "services/play_game_controller.hpp"

namespace game {

using host::Color;
using host::Vec3;

// Indexed by level. Update reads it only for levels 1 to 4, so a higher level leaves the
// background as it is.
const std::array<Color, 5> control::kLevelColor = {
    Color(0, 0, 0, 1),  // level 0: unused, the scene's background stays
    Color(0.792f, 0.835f, 0.898f, 1),
    Color(0.65f, 0.65f, 0.65f, 1),
    Color(0.353f, 0.294f, 0.309f, 1),
    Color(0.569f, 0.78f, 0.843f, 1),
};

namespace {

host::ui::Text* TextOf(host::GameObject* o) { return o ? o->GetComponent<host::ui::Text>() : nullptr; }

host::anim::Animator* AnimatorOf(host::GameObject* o) { return o ? o->GetComponent<host::anim::Animator>() : nullptr; }

void SetText(const host::Ref<host::ui::Text>& label, const std::string& text) {
    if (host::ui::Text* t = label.get()) t->text = text;
}

void SetAlign(const host::Ref<host::ui::Text>& label, host::ui::Align align) {
    if (host::ui::Text* t = label.get()) t->align = align;
}

void SetButtonActive(const host::Ref<host::ui::Image>& button, bool active) {
    if (host::ui::Image* image = button.get()) image->gameObject()->SetActive(active);
}

// The turn-back square of the piece whose turn surface is `surface`, if it has one.
host::GameObject* TurnBackSquare(host::GameObject* surface) {
    // The square is a sibling of the turn surface, so the search goes up to the shared parent and
    // through its direct children only. A surface without a parent has none.
    host::Transform* root = surface ? surface->transform().parent() : nullptr;
    if (!root) return nullptr;
    for (host::Transform* child : root->children())
        if (child->gameObject()->CompareTag("turnback")) return child->gameObject();
    return nullptr;
}

// The gap between physics steps that the game is in now: a tap outside a step comes after step N (N steps run);
// inside a step's FixedUpdates it still comes before that step's physics.
std::int64_t TapPhase() { return host::Time::inFixedStep ? host::Time::fixedStepCount - 1 : host::Time::fixedStepCount; }

}  // namespace

// The clip is named by a pointer to a soundManager member, so callers need not check that the
// manager exists; without one the call does nothing.
void control::Play(host::AudioClip game::soundManager::*clip) {
    if (game::soundManager* s = soundManager.get()) s->PlaySound(s->*clip);
}

void control::SetAnimatorBool(host::GameObject* o, const char* name, bool value) {
    if (host::anim::Animator* a = AnimatorOf(o)) a->SetBool(name, value);
}

const std::string* control::SkinName() const {
    const game::GameDataObj* keeper = GameDataObjScript.get();
    // The selected index may lie outside the list, so both ends are tested before the cast.
    // Callers get null then, and must check for it.
    if (!keeper || keeper->characterSelected < 0 ||
        static_cast<std::size_t>(keeper->characterSelected) >= keeper->skinname.size())
        return nullptr;
    // Points into the keeper's own list, so it is meant for use at once and not for storing.
    return &keeper->skinname[static_cast<std::size_t>(keeper->characterSelected)];
}

// ---------------------------------------------------------------- scene start

void control::Start() {
    soundManager = host::FindComponent<game::soundManager>("soundManager");
    GameDataObj = host::Find("GameDataObj");
    GameDataObjScript = GameDataObj ? GameDataObj->GetComponent<game::GameDataObj>() : nullptr;
    MainCamera = host::FindWithTag("MainCamera");
    cameraScript = MainCamera ? MainCamera->GetComponent<host::Camera>() : nullptr;
    if (!GameDataObjScript) host::LogLine("control: no profile keeper \"GameDataObj\"");

    Taptextmesh = host::Find("tap");
    Highscoretextmesh = host::Find("highScore");
    Coingettextmesh = host::Find("coinGet");
    Taptext = TextOf(Taptextmesh.get());
    Highscoretext = TextOf(Highscoretextmesh.get());
    Coingettext = TextOf(Coingettextmesh.get());

    isStart = false;
    isEnd = false;

    GroundSel.assign(TOTALGROUND, {});
    MiscellaneousSel.assign(TOTALMISCELLANEOUS, {});
    level = 0;
    // Update asks for track when length minus the avatar's z falls under 65, so with 70 the first
    // request comes once the avatar passes z = 5.
    length = 70;
    width = 0;
    // Both start as this object, so neither is empty before there is a track piece to refer to.
    prevGround = gameObject();
    prev2Ground = gameObject();

    // Reads level, so it must come after level is set back to 0.
    InitiateGameObj();

    canvas = host::Find("StartCanvas");
    canvasPanel = host::Find("CanvasPanel");

    Play(&game::soundManager::restart);

    rainbowColorStage = 0;
    rainbowColor = {Color::Bytes(237, 28, 36, 255), Color::Bytes(255, 127, 39, 255), Color::Bytes(255, 242, 0, 255),
                    Color::Bytes(34, 177, 76, 255),  Color::Bytes(0, 162, 232, 255), Color::Bytes(63, 72, 204, 255),
                    Color::Bytes(163, 73, 164, 255)};

    coinStep = host::Random::draw(3, 8);
    currentGameCoin = 0;

    host::GameObject* r1 = host::FindWithTag("reward1");
    host::GameObject* r2 = host::FindWithTag("reward2");
    // Either image may be missing; the colour cycle then does not run, and SetButtonActive skips
    // the missing one.
    reward1 = r1 ? r1->GetComponent<host::ui::Image>() : nullptr;
    reward2 = r2 ? r2->GetComponent<host::ui::Image>() : nullptr;

    rewardButtonColorStage = 0;
    rewardButtonColor = {Color::Bytes(237, 28, 36, 255), Color::Bytes(255, 127, 39, 255)};
    rewardShow = false;
}

void control::InitiateGameObj() {
    GroundSel.resize(TOTALGROUND);
    MiscellaneousSel.resize(TOTALMISCELLANEOUS);
    // The template lists hold all levels end to end, a fixed count for each: level 2 starts at 2 *
    // TOTALGROUND.
    const std::size_t g0 = static_cast<std::size_t>(level) * TOTALGROUND;
    const std::size_t m0 = static_cast<std::size_t>(level) * TOTALMISCELLANEOUS;
    // Both ranges are tested before anything is copied, so the two selections change together or
    // not at all. Past the last level the templates already selected stay in use, since the resize
    // to the same size keeps them.
    if (level < 0 || g0 + TOTALGROUND > GroundAll.size() || m0 + TOTALMISCELLANEOUS > MiscellaneousAll.size()) {
        host::LogErrorLine("control: no templates for level " + std::to_string(level));
        return;
    }
    for (std::size_t i = 0; i < TOTALGROUND; ++i) GroundSel[i] = GroundAll[g0 + i];
    for (std::size_t i = 0; i < TOTALMISCELLANEOUS; ++i) MiscellaneousSel[i] = MiscellaneousAll[m0 + i];
}

void control::LevelUp() {
    level += 1;
    InitiateGameObj();
    // Starts the fade in Update, which clears the flag once the background is close enough to the
    // new level's colour.
    cameraColorChange = true;
}

// ---------------------------------------------------------------- every frame

void control::Update() {
    // 1. The start canvas learns that the profile is ready.
    if (GameDataObjScript && GameDataObjScript->isLoaded)
        if (host::anim::Animator* a = AnimatorOf(canvas.get())) a->SetTrigger("isLoad");

    // 2. Track ahead of the avatar, or the avatar's arrival.
    if (host::GameObject* avatar = player.get()) {
        // At most one request per frame, so a larger shortfall is made up over several frames.
        if (static_cast<float>(length) - avatar->transform().position().z < 65) GenerateGround();
    } else {
        host::GameObject* found = host::FindWithTag("Player");
        // Without an avatar the rest of the update is skipped as well, so neither the background
        // nor the reward buttons change colour.
        if (!found) return;
        player = found;
        playerScript = found->GetComponent<game::player>();
        // Puts the new avatar in its waiting state; ActOnTap sets the same flag to true on the
        // first tap.
        if (host::anim::Animator* a = AnimatorOf(found)) a->SetBool("isStart", false);
    }

    // 3. Camera background: the level's colour, or the "Rainbow" skin's cycle.
    const std::string* skin = SkinName();
    const bool rainbow = skin && *skin == "Rainbow";
    if (host::Camera* cam = cameraScript.get()) {
        const float dt = host::Time::deltaTime;
        if (cameraColorChange && !rainbow) {
            // Guards the colour table. For a level outside it the flag stays set and the
            // background is left alone.
            if (level >= 1 && level <= 4) {
                const Color& target = kLevelColor[static_cast<std::size_t>(level)];
                if (host::Approximately(cam->background, target))
                    cameraColorChange = false;
                else
                    cam->background = host::Lerp(cam->background, target, dt);
            }
        } else if (rainbow) {
            // The stage runs 0 to 6 over seven colours and then returns to 0. A frame that reaches
            // its colour only advances the stage; the fade goes on in the next frame.
            const Color& target = rainbowColor[static_cast<std::size_t>(rainbowColorStage)];
            if (host::Approximately(cam->background, target))
                rainbowColorStage = rainbowColorStage >= 6 ? 0 : rainbowColorStage + 1;
            else
                cam->background = host::Lerp(cam->background, target, 10 * dt);
        }
    }

    // 4. The reward buttons' colour cycle while the offer shows.
    if (rewardShow && reward1 && reward2 && rewardButtonColor.size() >= 2) {
        const float dt = host::Time::deltaTime;
        // White is taken to mean that the cycle has not begun: both buttons jump to the first
        // colour instead of fading from white.
        if (host::Approximately(reward1->color, Color::White())) {
            reward1->color = rewardButtonColor[0];
            reward2->color = rewardButtonColor[0];
        }
        // The stage is only ever 0 or 1, which is why the condition above asks for at least two
        // colours.
        const Color& target = rewardButtonColor[static_cast<std::size_t>(rewardButtonColorStage)];
        if (host::Approximately(reward1->color, target)) {
            rewardButtonColorStage = rewardButtonColorStage >= 1 ? 0 : rewardButtonColorStage + 1;
        } else {
            reward1->color = host::Lerp(reward1->color, target, 20 * dt);
            // Starts from the first button's new colour, so the second runs a step ahead. With dt
            // = 0.01 s the factor is 0.2: the first keeps 80% of its gap to the target, the second
            // 64%.
            reward2->color = host::Lerp(reward1->color, target, 20 * dt);
        }
    }
}

// ---------------------------------------------------------------- taps

void control::Move() {
    // One tap acts in each gap between physics steps, because the touch flags it reads follow from
    // contacts. A second tap in the same gap would see stale flags, so it waits for FixedUpdate.
    if (TapPhase() == tapPhase_) {
        ++pendingTaps_;  // a tap already acted since the last physics step
        return;
    }
    ActOnTap();
}

void control::FixedUpdate() {
    // Say three taps come after step 10. The first acts and stores phase 10. Inside step 11 the
    // phase is still 10, so the others wait; step 12 sees 11 and acts on the second, step 13 on
    // the third.
    if (pendingTaps_ > 0 && TapPhase() != tapPhase_) {
        --pendingTaps_;
        ActOnTap();
    }
}

void control::ActOnTap() {
    // Recorded before any branch, so a tap that starts or restarts the run uses up its gap just
    // like a jump does.
    tapPhase_ = TapPhase();
    if (!isStart) {
        host::GameObject* avatar = player.get();
        // With no avatar yet the tap is dropped and isStart stays false, so a later tap can still
        // start the run.
        if (!avatar) return;
        isStart = true;
        SetAnimatorBool(avatar, "isStart", true);
        SetAnimatorBool(canvas.get(), "isStart", true);
        SetAnimatorBool(canvasPanel.get(), "isStart", true);
        SetText(Taptext, "");
        SetText(Highscoretext, "");
        return;
    }
    // Tested after isStart, which stays true when a run ends; this is what turns the next tap into
    // a restart.
    if (isEnd) {
        Restart();
        return;
    }
    AvatarTap();
}

void control::AvatarTap() {
    game::player* p = playerScript.get();
    host::GameObject* avatar = player.get();
    if (!p || !avatar) return;
    host::Transform& t = avatar->transform();
    // Kept to measure at the end how far this tap moved the avatar, for the camera.
    const Vec3 before = t.position();
    bool onNewLane = false;  // a turn back put the avatar ahead onto the plain ground of its new lane
    host::GameObject* square = nullptr;  // a turn put the avatar onto its piece's turn-back square

    // 1. A turn rotation still under way ends at once.
    if (p->moveBack) {
        p->moveBack = false;
        t.SetEulerAngles(Vec3(0, p->rotateY, 0));
    } else if (p->moveLeft) {
        p->moveLeft = false;
        t.SetEulerAngles(Vec3(0, p->rotateY - 90, 0));
    } else if (p->moveRight) {
        p->moveRight = false;
        t.SetEulerAngles(Vec3(0, p->rotateY + 90, 0));
    }

    // 2. Jump, turn back, turn left, turn right, or nothing.
    if (p->normalTouch) {
        p->EndContactHold();
        p->isJump = true;
        if (auto* rb = avatar->GetComponent<host::Rigidbody>()) {
            // Clearing the velocity first gives each jump the same take-off, however fast the
            // avatar was moving or falling.
            rb->SetVelocity(Vec3(0));
            // The push follows this controller's up axis and not the avatar's, so the avatar's own
            // rotation does not tilt the jump.
            rb->AddForce(transform().up() * 1300.0f, host::ForceMode::Force);
        }
        if (host::anim::Animator* a = AnimatorOf(avatar)) a->SetTrigger("jump");
        Score += 1;
        Play(&game::soundManager::jump);
    } else if (p->backTouch) {
        // A side contact is still reported as well, so the avatar is stepped ahead in z, by 5 for
        // left or 3 for right. Both side flags are cleared so that the next tap does not read them
        // as a turn.
        if (p->leftTouch || p->rightTouch) {
            const float forward = p->leftTouch ? 5.0f : 3.0f;
            p->leftTouch = false;
            p->rightTouch = false;
            t.SetPosition(t.position() + Vec3(0, 0, forward));
            onNewLane = true;
        }
        if (host::GameObject* ground = p->currentGround.get()) {
            Vec3 pos = t.position();
            // Only x is taken from the ground, which centres the avatar on its new lane; height
            // and the step ahead are kept.
            pos.x = ground->transform().position().x;
            t.SetPosition(pos);
        }
        p->moveBack = true;
        // Just one of the four direction flags is true after a turn; the other turns keep the same
        // rule.
        p->normal = false, p->left = false, p->right = false, p->back = true;
        Play(&game::soundManager::jump);
    } else if (p->leftTouch) {
        Vec3 pos = t.position();
        // The avatar lines up with the middle of the piece in z, or keeps its own z when no ground
        // is known.
        const float z = p->currentGround ? p->currentGround->transform().position().z : pos.z;
        t.SetPosition(Vec3(pos.x - 4, pos.y, z));
        // Looked up while currentGround is still the turn surface; further down it is replaced by
        // the square itself.
        square = TurnBackSquare(p->currentGround.get());
        p->moveLeft = true;
        p->normal = false, p->left = true, p->right = false, p->back = false;
        Play(&game::soundManager::jump);
    } else if (p->rightTouch) {
        Vec3 pos = t.position();
        const float z = p->currentGround ? p->currentGround->transform().position().z : pos.z;
        // Mirrors the left turn, but with a step of 6 in x where the left one takes 4.
        t.SetPosition(Vec3(pos.x + 6, pos.y, z));
        square = TurnBackSquare(p->currentGround.get());
        p->moveRight = true;
        p->normal = false, p->left = false, p->right = true, p->back = false;
        Play(&game::soundManager::jump);
    }

    p->EndContactHold();  // a held flag acts once
    // It stands there now: a jump tap in the very next gap jumps (the contact itself comes a step or two later).
    if (onNewLane) {
        // Set after the contact hold has ended, so these two flags describe the new place and not
        // the contact just used.
        p->backTouch = false;
        p->normalTouch = true;
    }
    // Likewise the turn's square: a turn-back tap in the very next gap turns back (it used to turn again).
    if (square) {
        // The turn back takes its x from currentGround, so the square has to replace the turn
        // surface for the next tap to centre on it.
        p->currentGround = square;
        p->backTouch = true;
    }
    // The camera glides after a turn's jump sideways or back instead of cutting to it.
    const Vec3 jump = t.position() - before;
    // A plain jump changes only velocity, so the difference is zero and the camera is left alone.
    if (glm::dot(jump, jump) > 0)
        if (host::GameObject* cam = MainCamera.get())
            if (auto* follow = cam->GetComponent<game::cameraFollow>()) follow->Absorb(jump);
}

// ---------------------------------------------------------------- the end of a run

void control::GameOver() {
    if (isEnd) return;  // a saw and the death plane in one step end the run once
    host::GameObject* avatar = player.get();
    if (!avatar) return;
    // The place and rotation are read first, since the effects below are created there as the
    // avatar leaves the run.
    const Vec3 where = avatar->transform().position();
    const host::Quat rotation = avatar->transform().rotation();

    // 1. The death effect of the selected skin.
    const std::string* skin = SkinName();
    const std::string name = skin ? *skin : std::string();
    // The default effect, kept when the name matches none below, which includes the empty name
    // used when there is no valid selection. A matching skin whose template is not set gets no
    // effect at all.
    host::GameObject* effect = deathParticle.get();
    if (name == "Claw machine") effect = clawDeathParticle.get();
    else if (name == "Diduridi") effect = fbDeathParticle.get();
    else if (name == "Pyramid") effect = yellowDeathParticle.get();
    else if (name == "Vornik") effect = vornikDeathParticle.get();
    else if (name == "Building") effect = grayDeathParticle.get();
    else if (name == "Good Observer") effect = glassDeathParticle.get();
    else if (name == "Hades' envoy") effect = purpleDeathParticle.get();
    else if (name == "Photon") effect = whiteDeathParticle.get();
    else if (name == "Dirt") effect = dirtDeathParticle.get();
    else if (name == "Rainbow") effect = rainbowDeathParticle.get();
    else if (name == "The Apple") effect = appleDeathParticle.get();
    if (effect) host::Instantiate(effect, where, rotation);
    if (name == "Hades' envoy" && envoyFork) host::Instantiate(envoyFork.get(), where, host::Euler(24, 0, 0));

    // 2. 3. The avatar leaves the run.
    avatar->SetActive(false);
    // From here on the next tap restarts, and further calls to GameOver return at the top.
    isEnd = true;

    // 4. 5. Best score, posted to the leaderboard by the start canvas's game-services wrapper, and its label.
    host::GameObject* startCanvas = canvas.get();
    game::GameDataObj* keeper = GameDataObjScript.get();
    // Strictly greater, so a run that only equals the best is not posted again.
    if (keeper && Score > keeper->bestScore) {
        keeper->bestScore = Score;
        if (auto* services = startCanvas ? startCanvas->GetComponent<game::PlayGameController>() : nullptr)
            services->PostToLeaderboard(Score);
    }
    // Built after the best score is updated, so a new record of 12 reads "12 / 12".
    SetText(Highscoretext, std::to_string(Score) + " / " + std::to_string(keeper ? keeper->bestScore : 0));

    // 6. The reward offer, when the start canvas's advert wrapper has a rewarded video ready.
    auto* ads = startCanvas ? startCanvas->GetComponent<game::AdsManager>() : nullptr;
    if (ads && ads->CheckIsLoaded()) {
        // An offer is never for nothing: a run without coins offers one. GetReward pays out this
        // same value, so the label and the payment agree.
        if (currentGameCoin == 0) currentGameCoin = 1;
        SetButtonActive(reward1, true);
        SetButtonActive(reward2, true);
        rewardShow = true;
        SetText(Coingettext, "   get extra " + std::to_string(currentGameCoin) + " coins");
    } else {
        // The buttons are hidden without an offer, and the label centred; IERestart puts both
        // back.
        SetButtonActive(reward1, false);
        SetButtonActive(reward2, false);
        SetText(Coingettext, "+" + std::to_string(currentGameCoin) + " coins");
        SetAlign(Coingettext, host::ui::Align::Center);
    }

    // 7. - 9.
    SetAnimatorBool(canvas.get(), "isEnd", true);
    SetAnimatorBool(canvas.get(), "isStart", false);
    Play(&game::soundManager::lose);
    // Comes after the best score is set, so the saved profile includes this run's record.
    if (keeper) keeper->SaveData();
}

void control::GetReward() {
    if (host::GameObject* cam = MainCamera.get())
        if (coinGetParticle)
            host::Instantiate(coinGetParticle.get(), cam->transform().position() + Vec3(-4.5f, 0, 9.4f),
                              cam->transform().rotation());
    Play(&game::soundManager::coinmany);
    // The reward is added to the keeper's count in memory; this method does not itself save it.
    if (game::GameDataObj* keeper = GameDataObjScript.get())
        keeper->coinNo = host::WrapAdd(keeper->coinNo, currentGameCoin);
    SetAlign(Coingettext, host::ui::Align::Center);
    SetText(Coingettext, "Rewarded " + std::to_string(currentGameCoin) + " coins");
    // Hiding both buttons takes the offer off the screen once it has been paid.
    SetButtonActive(reward1, false);
    SetButtonActive(reward2, false);
}

void control::Restart() {
    // The routine waits before it clears anything, so the trigger set on the next line holds for
    // half a second.
    StartRoutine(IERestart());
    SetAnimatorBool(canvas.get(), "restarttrigger", true);
    Play(&game::soundManager::lose2);
}

host::Routine control::IERestart() {
    // The end screen stays up for this long; the labels and animator flags are reset only just
    // before the scene loads.
    co_await host::Wait{0.5f};
    SetAnimatorBool(canvas.get(), "restarttrigger", false);
    SetAnimatorBool(canvas.get(), "isEnd", false);
    SetAnimatorBool(canvasPanel.get(), "isStart", false);
    SetText(Highscoretext, "");
    SetText(Coingettext, "");
    SetText(Taptext, "tap!");
    rewardShow = false;
    // Undoes the hiding done by GameOver or GetReward, whichever ran.
    SetButtonActive(reward1, true);
    SetButtonActive(reward2, true);
    SetAlign(Coingettext, host::ui::Align::Left);
    // Comes last, as the resets above work on the objects of the scene being left; Start then sets
    // up the run's state again.
    host::LoadScene("01");
}

}  // namespace game
