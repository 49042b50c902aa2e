// The menu button: scene start, the press, the release's in-place roles (mute buttons, leaderboard, pay, plain
// buttons) and the skin button's attention cycle. Navigation is in button_navigation.cpp, the present in
// button_present.cpp.
#include "menus/button.hpp"

#include "host/anim/animator.hpp"
#include "host/api.hpp"
#include "services/play_game_controller.hpp"

namespace game {

namespace {

// Handles a menu button from press to release, with its tag deciding what the release does. Start
// looks up the shared objects by name or tag and stores them as refs, which later code tests
// before use because they may be empty. TouchDown sets the pressed look; TouchUpAndEx then acts
// here or passes on to Navigate. Update runs the skin colour cycle and the present countdown every
// frame.
host::anim::Animator* AnimatorOf(host::GameObject* o) { return o ? o->GetComponent<host::anim::Animator>() : nullptr; }

}  // namespace

void button::Start() {
    buttonCanvasScript = host::FindComponent<game::buttonCanvas>("CanvasPanel");
    if (gameObject()->CompareTag("skinbutton")) {
        host::GameObject* face = host::FindWithTag("imageSkin1");
        host::GameObject* second = host::FindWithTag("imageSkin2");
        SkinImage1 = face ? face->GetComponent<host::ui::Image>() : nullptr;
        SkinImage2 = second ? second->GetComponent<host::ui::Image>() : nullptr;
    }
    bgmManager = host::FindComponent<game::bgmManager>("bgmManager");
    soundManager = host::FindComponent<game::soundManager>("soundManager");
    // Lets PresentUpdate start its first one-second step; it clears the flag while a step is
    // running.
    deduct = true;
    startcanvas = host::Find("StartCanvas");
    GameDataObj = host::Find("GameDataObj");
    GameDataObjScript = GameDataObj ? GameDataObj->GetComponent<game::GameDataObj>() : nullptr;
    PresentStart();
    skinButtonColorStage = 0;
    skinButtonColor = {host::Color::Bytes(237, 28, 36, 255), host::Color::Bytes(255, 127, 39, 255),
                       host::Color::Bytes(255, 242, 0, 255)};
}

void button::Update() {
    if (gameObject()->CompareTag("skinbutton")) UpdateSkinColour();
    PresentUpdate();
}

bool button::IsPresentButton() const { return gameObject()->name() == "present"; }

void button::SetPressed(bool pressed) {
    if (host::anim::Animator* a = AnimatorOf(gameObject())) a->SetBool("isPressed", pressed);
}

void button::SetPressedOnTag(std::string_view tag, bool pressed) {
    if (host::anim::Animator* a = AnimatorOf(host::FindWithTag(tag))) a->SetBool("isPressed", pressed);
}

// Takes a pointer to member, so the clip is read from the sound manager only when played. Without
// a manager nothing sounds.
void button::Play(host::AudioClip game::soundManager::*clip) {
    if (game::soundManager* s = soundManager.get()) s->PlaySound(s->*clip);
}

void button::TouchDown() {
    if (IsPresentButton() && !presentReady) return;  // a present that is not ready does not answer the press
    SetPressed(true);
    Play(&game::soundManager::buttondown);
}

void button::TouchUp() {}

void button::TouchUpAndEx() {
    Play(&game::soundManager::buttonup);
    const std::string& tag = gameObject()->tag();
    if (tag == "muteSound" || tag == "muteMusic" || tag == "reward" || tag == "otherbutton") {
        SetPressed(false);  // the settings screen or the button's own binding does the work
        return;
    }
    if (tag == "leaderboardbutton") {
        SetPressed(false);
        ShowLeaderboard();
        return;
    }
    if (tag == "paybutton") {
        Pay();
        return;
    }
    // The pressed look is still set at this point; Navigate decides by screen whether it is
    // cleared.
    Navigate();
}

void button::ShowLeaderboard() {
    host::GameObject* canvas = startcanvas.get();
    game::PlayGameController* services = canvas ? canvas->GetComponent<game::PlayGameController>() : nullptr;
    if (!services) {
        host::LogLine("button: no PlayGameController on \"StartCanvas\"");
        return;
    }
    if (game::GameDataObj::IsSignedIn())
        services->ShowLeaderboardUI();
    else
        services->SignInAndShowLeaderboard();
}

void button::Pay() {
    game::GameDataObj* keeper = GameDataObjScript.get();
    if (!keeper) {
        host::LogLine("button: no profile keeper to pay with");
        return;
    }
    // Exactly 10 coins are enough and leave 0; with 9 only the pressed look is cleared.
    if (keeper->coinNo < 10) {
        SetPressed(false);
        return;
    }
    // The claw is marked first: without a claw to play there is nothing to pay for, and nothing changes.
    host::GameObject* claw = host::Find("claw");
    // The hook is empty until installed, so it is tested before the call.
    if (!claw || !markClawPaid || !markClawPaid(*claw)) {
        host::LogLine("button: no claw to pay for");
        return;
    }
    keeper->coinNo -= 10;
    if (host::GameObject* controls = movecontrol.get()) controls->SetActive(true);
    // Hides the parent and with it this button.
    if (host::Transform* parent = transform().parent()) parent->gameObject()->SetActive(false);
    Play(&game::soundManager::cashin);
    // Saved after the deduction, so the profile stores the reduced coin count.
    keeper->SaveData();
}

void button::UpdateSkinColour() {
    game::GameDataObj* keeper = GameDataObjScript.get();
    host::ui::Image* face = SkinImage1.get();
    host::ui::Image* second = SkinImage2.get();
    if (!keeper || !face || !second) return;
    game::buttonCanvas* panel = buttonCanvasScript.get();
    // With no skin waiting, both images go back to white, which also marks the cycle as not
    // started.
    if (keeper->PendingUnlockNo < 1) {
        if (panel) face->picture = panel->normalButton;
        face->color = second->color = host::Color::White();
        return;
    }
    if (panel) face->picture = panel->whiteButton;
    // White means the cycle is just beginning, so both images jump straight to the first colour.
    if (host::Approximately(face->color, host::Color::White())) face->color = second->color = skinButtonColor[0];
    // Keeps the stage within the three array entries before it is used as an index.
    if (skinButtonColorStage < 0 || skinButtonColorStage > 2) skinButtonColorStage = 0;
    const host::Color& target = skinButtonColor[static_cast<std::size_t>(skinButtonColorStage)];
    // On reaching a colour, this frame only moves the stage on, 0, 1, 2 and back to 0; blending
    // resumes next frame.
    if (host::Approximately(face->color, target)) {
        skinButtonColorStage = skinButtonColorStage == 2 ? 0 : skinButtonColorStage + 1;
        return;
    }
    // A frame of 0.02 s gives t = 0.1, a tenth of the remaining gap. Steps shrink near the target,
    // hence the approximate comparison above.
    const float t = 5 * host::Time::deltaTime;
    face->color = host::Lerp(face->color, target, t);
    second->color = host::Lerp(second->color, target, t);
}

}  // namespace game
