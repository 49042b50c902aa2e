// Registers the prize room's six scenes (the unlock scene with its behaviour); lets the menus' pay button mark the room's claw as paid.
#include "content/claw/claw.hpp"

#include "claw/claw.hpp"
#include "menus/button.hpp"
#include "skins/unlock_scene.hpp"

namespace content::claw {

void RegisterScenes(host::Runtime& rt) {
    rt.RegisterScene("price", [](host::Runtime& r) { BuildPriceScene(r); });
    for (const char* name : {"pricenormal", "pricerare", "priceepic", "present"})
        rt.RegisterScene(name, [scene = std::string(name)](host::Runtime& r) { BuildCapsuleScene(r, scene); });
    rt.RegisterScene("unlock", BuildUnlockScene);
}

void BuildUnlockScene(host::Runtime& rt) {
    BuildCapsuleScene(rt, "unlock");
    rt.NewObject("unlockscene")->AddComponent<game::unlockscene>();
}

void LinkPayButtonToClaw() {
    game::button::markClawPaid = [](host::GameObject& o) {
        auto* c = o.GetComponent<game::claw>();
        if (c) c->isPay = true;
        return c != nullptr;
    };
}

}  // namespace content::claw
