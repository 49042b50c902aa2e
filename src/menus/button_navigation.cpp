// The menu button's scene moves: from the start screen, and from every other screen through the leaving rule of
// that screen, the back rule and the target rule; the delayed scene load (with "unlock" in place of "skin" while
// skins wait) and the curtain transitions on the start canvas's animator.
#include <string_view>

#include "host/anim/animator.hpp"
#include "host/api.hpp"
#include "menus/button.hpp"

namespace game {

namespace {

constexpr float kLoadDelay = 0.3f;

// The screen a menu button leads to, or "" for a tag that leads nowhere by itself.
const char* MenuTarget(std::string_view tag) {
    if (tag == "skinbutton") return "skin";
    if (tag == "pricebutton") return "price";
    if (tag == "settingbutton") return "setting";
    return "";
}

bool IsPrizeScreen(std::string_view scene) {
    return scene == "price" || scene == "pricenormal" || scene == "pricerare" || scene == "priceepic" ||
           scene == "unlock";
}

host::anim::Animator* AnimatorOf(host::GameObject* o) { return o ? o->GetComponent<host::anim::Animator>() : nullptr; }

}  // namespace

void button::StartMove(std::string target, host::Routine (button::*transition)()) {
    StartRoutine((this->*transition)());
    StartRoutine(IELoadScene(std::move(target), kLoadDelay));
}

void button::Navigate() {
    const std::string tag = gameObject()->tag();
    const std::string scene = host::ActiveSceneName();
    const bool presentWaiting = tag == "presentbutton" && !presentReady;

    if (scene == "01") {
        if (const std::string target = MenuTarget(tag); !target.empty()) {
            StartMove(target, &button::IEEndStartSceneFromMain);
        } else if (tag == "presentbutton" && presentReady) {
            StartMove("present", &button::IEEndStartSceneFromMain);
            StartRoutine(resumeCountDown());
        }
        return;  // any other button keeps its look on the start screen
    }

    // Leaving rule: a screen's own menu button does nothing on it; any other button clears that button's look.
    game::bgmManager* music = bgmManager.get();
    if (scene == "skin") {
        if (tag == "skinbutton") return;
        if (!presentWaiting) SetPressedOnTag("skinbutton", false);
    } else if (IsPrizeScreen(scene)) {
        if (tag == "pricebutton") return;
        if (!presentWaiting) {
            SetPressedOnTag("pricebutton", false);
            if (music) music->UnpauseBgm();
        }
    } else if (scene == "setting") {
        if (tag == "settingbutton") return;
        if (!presentWaiting) SetPressedOnTag("settingbutton", false);
    } else if (scene == "present") {
        if (tag == "presentbutton") return;
        SetPressedOnTag("presentbutton", false);
        if (music) music->UnpauseBgm();
    }

    // Back rule.
    if (tag == "backbutton") {
        StartMove("01", &button::IEEndStartSceneToMain);
        for (const char* menu : {"skinbutton", "pricebutton", "settingbutton", "presentbutton"})
            SetPressedOnTag(menu, false);
        if (scene == "price")
            if (host::anim::Animator* block = AnimatorOf(host::Find("blockprice"))) block->SetTrigger("isend");
    }

    // Target rule.
    if (const std::string target = MenuTarget(tag); !target.empty()) {
        StartMove(target, &button::IEEndStartSceneFromPage);
    } else if (tag == "presentbutton" && presentReady) {
        StartMove("present", &button::IEEndStartSceneFromPage);
        StartRoutine(resumeCountDown());
    }
}

host::Routine button::IELoadScene(std::string name, float time) {
    co_await host::Wait{time};
    std::string target = name;
    if (name == "skin")
        if (const game::GameDataObj* keeper = GameDataObjScript.get(); keeper && keeper->PendingUnlockNo >= 1)
            target = "unlock";
    host::LoadScene(target);
    if (name == "present")
        if (game::bgmManager* music = bgmManager.get()) music->PauseBgm();
}

host::Routine button::IEEndStartSceneFromMain() { return Transition("endscene"); }
host::Routine button::IEEndStartSceneFromPage() { return Transition("endscenesimple2"); }
host::Routine button::IEEndStartSceneToMain() { return Transition("endscenesimple2tomain"); }

host::Routine button::Transition(const char* trigger) {
    // The canvas is looked up at every step: it may be gone by then (a test, or the app ending).
    if (host::anim::Animator* a = AnimatorOf(startcanvas.get())) a->SetTrigger(trigger);
    co_await host::Wait{0.5f};
    if (host::anim::Animator* a = AnimatorOf(startcanvas.get())) a->SetBool("startscene", true);
    co_await host::Wait{0.1f};
    if (host::anim::Animator* a = AnimatorOf(startcanvas.get())) a->SetBool("startscene", false);
}

}  // namespace game
