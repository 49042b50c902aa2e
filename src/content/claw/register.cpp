// Registers the prize room's six scenes.
#include "content/claw/claw.hpp"

namespace content::claw {

void RegisterScenes(host::Runtime& rt) {
    rt.RegisterScene("price", [](host::Runtime& r) { BuildPriceScene(r); });
    for (const char* name : {"pricenormal", "pricerare", "priceepic", "present", "unlock"})
        rt.RegisterScene(name, [scene = std::string(name)](host::Runtime& r) { BuildCapsuleScene(r, scene); });
}

}  // namespace content::claw
