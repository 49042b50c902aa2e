// The capsule: prize choice and grant by scene, the spin, and the two reveal routines.
#include "claw/sphere.hpp"

#include <vector>

#include "host/anim/animator.hpp"
#include "host/api.hpp"
#include "host/physics/rigidbody.hpp"

namespace game {

namespace {

// Chooses a capsule's prize, grants it and later shows it. Start picks a skin by the active scene,
// unlocks it in the profile and saves, all before the player opens anything. Open then starts one
// of two routines, which share Reveal to create the model and write the name. An index of -1
// stands for the coin prize throughout.
constexpr int kSkins = game::GameDataObj::TOTALCHARACTERNO;

// Multiplying on the left turns the object about the world's y axis, however it is tilted itself.
void Spin(host::Transform& t) { t.SetRotation(host::Euler(0, -0.5f, 0) * t.rotation()); }

}  // namespace

void sphere::Start() {
    isOpened = false;
    needRatate = true;
    if (host::GameObject* o = host::Find("soundManager")) soundManager = o->GetComponent<game::soundManager>();
    GameDataObj = host::Find("GameDataObj");
    GameDataObjScript = GameDataObj ? GameDataObj->GetComponent<game::GameDataObj>() : nullptr;
    NameTextmash = host::Find("name");
    NameText = NameTextmash ? NameTextmash->GetComponent<host::ui::Text>() : nullptr;
    game::GameDataObj* keeper = GameDataObjScript.get();
    if (!keeper) {
        host::LogLine("sphere: no profile keeper \"GameDataObj\"; the capsule holds no prize");
        return;
    }

    const std::string& scene = host::ActiveSceneName();
    int i = -1;
    bool authored = false;  // skin 0 without a draw: the model and name stay as authored
    if (scene == "pricenormal") {
        // The upper bound is excluded, so the three rarities draw from skins 0 to 6, 7 to 11 and
        // 12 to 14.
        i = host::Random::draw(0, 7);
    } else if (scene == "pricerare") {
        i = host::Random::draw(7, 12);
    } else if (scene == "priceepic") {
        i = host::Random::draw(12, 15);
        // An owned skin is redrawn at most twice, so a duplicate stays possible: with two of the
        // three owned and even draws, 8 in 27 capsules still hold one.
        for (int again = 0; again < 2 && keeper->characterUnlocked[static_cast<std::size_t>(i)]; ++again)
            i = host::Random::draw(12, 15);
    } else if (scene == "present") {
        // One roll in five gives a skin from 0 to 11; otherwise `i` stays -1 and the prize is
        // coins.
        if (host::Random::draw(0, 5) == 1) i = host::Random::draw(0, 12);
    } else if (scene == "unlock") {
        const int n = keeper->PendingUnlockNo;
        if (n < 1 || static_cast<std::size_t>(n) > keeper->PendingUnlock.size()) {
            host::LogLine("sphere: no pending unlock to present");
            return;
        }
        // Entries are taken from the end: with 3 pending as 2, 5, 9, skin 9 is shown and 2, 5
        // remain. At the last entry only the count drops to 0, and the count, not the list's size,
        // tells what is pending.
        const std::vector<std::int32_t> copy(keeper->PendingUnlock.begin(), keeper->PendingUnlock.begin() + n);
        const int skin = copy[static_cast<std::size_t>(n - 1)];
        if (skin < 0 || skin >= kSkins) {
            host::LogLine("sphere: pending unlock " + std::to_string(skin) + " is no skin");
            return;
        }
        keeper->PendingUnlockNo -= 1;
        if (keeper->PendingUnlockNo > 0)
            keeper->PendingUnlock = std::vector<std::int32_t>(copy.begin(), copy.begin() + keeper->PendingUnlockNo);
        i = skin;
    } else {
        i = 0;
        authored = true;
    }

    if (i < 0) {
        presentSkin = coinPresent;
        name.clear();
    } else if (!authored) {
        const auto idx = static_cast<std::size_t>(i);
        presentSkin = keeper->skin[idx];
        // The name list may be shorter than the skin list; such a skin gets an empty name.
        name = idx < keeper->skinname.size() ? keeper->skinname[idx] : std::string();
    }
    prizeSkin = i;
    // Only a newly won skin becomes the selected one; a duplicate leaves the player's choice
    // alone.
    if (i >= 0 && !keeper->characterUnlocked[static_cast<std::size_t>(i)]) {
        keeper->characterUnlocked[static_cast<std::size_t>(i)] = true;
        keeper->characterSelected = i;
    }
    // One save covers both the unlock and the used-up pending entry, so the two stay in step.
    keeper->SaveData();
}

void sphere::Update() {
    if (needRatate) Spin(transform());
    if (host::GameObject* p = Present.get()) Spin(p->transform());
}

void sphere::Open() {
    // A second call must not start another reveal, which would create the prize twice.
    if (isOpened) return;
    isOpened = true;
    if (auto* animator = gameObject()->GetComponent<host::anim::Animator>()) animator->SetTrigger("open");
    needRatate = false;
    if (host::ActiveSceneName() == "present" && isCoinPrize()) StartRoutine(IEShowCoin());
    else StartRoutine(IEShowPresent());
    if (soundManager) soundManager->PlaySound(soundManager->opening);
}

// Returns null when there is no model, yet the particles and the name still appear. Setting
// `Present` also makes Update spin the model from then on.
host::GameObject* sphere::Reveal(bool animate) {
    if (auto* body = gameObject()->GetComponent<host::Rigidbody>()) body->SetConstraints(host::kNoConstraints);
    const host::Vec3 at = transform().position();
    if (presentParticle) host::Instantiate(presentParticle.get(), at + host::Vec3(0, 0, -2), transform().rotation());
    if (!presentSkin) {
        host::LogLine("sphere: no prize model to reveal");
    } else {
        Present = host::Instantiate(presentSkin.get(), host::Vec3(0, 0, 20), host::Euler(0, -90, 0));
        if (animate)
            if (auto* animator = Present->GetComponent<host::anim::Animator>()) {
                animator->SetBool("isStart", true);
                animator->SetTrigger("jump");
            }
    }
    if (NameText) NameText->text = name;
    if (celebrateParticle) host::Instantiate(celebrateParticle.get(), at, host::Quat(1, 0, 0, 0));
    // The prize's body is frozen so that physics does not move it; its spin is set directly on the
    // transform.
    if (Present)
        if (auto* body = Present->GetComponent<host::Rigidbody>()) body->SetConstraints(host::kFreezeAll);
    return Present.get();
}

host::Routine sphere::IEShowPresent() {
    // The wait leaves time for the "open" animation, triggered just before, to play ahead of the
    // prize.
    co_await host::Wait{1.33f};
    Reveal(true);
    if (soundManager) soundManager->PlaySound(soundManager->unlock);
}

host::Routine sphere::IEShowCoin() {
    co_await host::Wait{1.33f};
    // The coin model is created without the jump, then enlarged and turned; if there is none, the
    // sound still plays.
    if (host::GameObject* p = Reveal(false)) {
        p->transform().SetLocalScale(host::Vec3(1.2f));
        p->transform().SetRotation(host::Euler(90, 0, 0));
    }
    if (soundManager) soundManager->PlaySound(soundManager->coinmany);
}

}  // namespace game
