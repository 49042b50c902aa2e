// The prize room's part of the driver's snapshot: the claw's position and state and each prize ball's position,
// tag and whether the claw holds it.
#include "content/claw/claw.hpp"

#include <cmath>

#include "claw/claw.hpp"
#include "claw/priceball.hpp"

namespace content::claw {

namespace {

nlohmann::ordered_json Xyz(host::Vec3 p) { return {p.x, p.y, p.z}; }

}  // namespace

// Works the hold out from the claw's state and the two positions, without reading grab. Outside
// dir 6 to 8 the answer is false, even for a ball right under the claw.
bool Holds(const game::claw& c, host::Vec3 ball) {
    if (c.dir < 6 || c.dir > 8) return false;
    const host::Vec3 at = c.transform().position();
    // Positive when the ball is under the claw. Sideways distance uses x and z only, so a held
    // ball lies in an upright cylinder beneath the claw, and also above kHoldLift.
    const float below = at.y - ball.y;
    return ball.y > kHoldLift && std::hypot(ball.x - at.x, ball.z - at.z) < kHoldRadius && below > kHoldTop &&
           below < kHoldBottom;
}

nlohmann::ordered_json ClawSnapshot(host::Runtime& rt) {
    host::GameObject* o = rt.Find("claw");
    const game::claw* c = o ? o->GetComponent<game::claw>() : nullptr;
    // With no claw found the section is JSON null, and the code below can use o and c unchecked.
    if (!c) return nullptr;
    nlohmann::ordered_json j;
    j["position"] = Xyz(o->transform().position());
    j["dir"] = c->dir;
    j["isPay"] = c->isPay;
    j["isEnd"] = c->isEnd;
    j["grab"] = c->grab;
    j["pitch"] = c->left ? c->left->transform().localEulerAngles().x : 0.0f;
    nlohmann::ordered_json balls = nlohmann::ordered_json::array();
    for (host::GameObject* b : rt.LiveObjects()) {
        if (!b->activeInHierarchy() || !b->GetComponent<game::priceball>()) continue;
        const host::Vec3 p = b->transform().position();
        balls.push_back({{"name", b->name()}, {"position", Xyz(p)}, {"tag", b->tag()}, {"held", Holds(*c, p)}});
    }
    j["balls"] = std::move(balls);
    return j;
}

}  // namespace content::claw
