// The prize door's contact rule and its transition routine.
#include "claw/pricedoor.hpp"

#include "host/anim/animator.hpp"
#include "host/api.hpp"

namespace game {

namespace {

// Turns a ball's contact into a scene change: the collision handler maps the tag to a scene,
// ignoring objects with other tags, and the routine triggers the curtain, waits a second and
// loads.
host::anim::Animator* CurtainOf(const host::Ref<host::GameObject>& canvas) {
    return canvas ? canvas->GetComponent<host::anim::Animator>() : nullptr;
}

}  // namespace

std::string pricedoor::SceneFor(std::string_view tag) {
    if (tag == "normalprice") return "pricenormal";
    if (tag == "rareprice") return "pricerare";
    if (tag == "epicprice") return "priceepic";
    return {};
}

void pricedoor::Start() {
    StartCanvas = host::FindWithTag("startCanvas");
    if (!StartCanvas) host::LogLine("pricedoor: no start canvas (tag \"startCanvas\")");
}

void pricedoor::OnCollisionEnter(const host::Collision& collision) {
    if (!collision.gameObject) return;
    std::string scene = SceneFor(collision.gameObject->tag());
    if (!scene.empty()) StartRoutine(IELoadScene(std::move(scene)));
}

// The name is taken by value because the coroutine uses it after a wait, when a caller's string
// could be gone. The curtain is likewise fetched anew after each wait.
host::Routine pricedoor::IELoadScene(std::string name) {
    if (auto* a = CurtainOf(StartCanvas)) a->SetTrigger("endscenesimple2");
    co_await host::Wait{1};
    if (auto* a = CurtainOf(StartCanvas)) a->SetBool("startscene", true);
    host::LoadScene(name);
    co_await host::Wait{0.1f};
    if (auto* a = CurtainOf(StartCanvas)) a->SetBool("startscene", false);
}

}  // namespace game
