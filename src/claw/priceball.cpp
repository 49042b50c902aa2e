// The prize ball's rarity draw and its look.
#include "claw/priceball.hpp"

#include "host/api.hpp"

namespace game {

// Gives each ball a rarity, which it shows by material and tag; pricedoor later turns that tag
// into a scene name. Outside "price" the draw happens in Start, while inside it Update waits for
// the claw's `isPay`.
priceball::Rarity priceball::RarityOf(int a, bool inPrizeRoom) {
    if (a <= 959) return kNormal;
    if (a <= (inPrizeRoom ? 989 : 995)) return kRare;
    return kEpic;
}

const char* priceball::TagOf(Rarity r) {
    switch (r) {
        case kRare: return "rareprice";
        case kEpic: return "epicprice";
        default: return "normalprice";
    }
}

void priceball::Start() {
    if (host::GameObject* o = host::Find("claw")) clawScript = o->GetComponent<game::claw>();
    isSet = false;
    if (host::ActiveSceneName() != "price") Draw(false);
}

void priceball::Update() {
    if (isSet || host::ActiveSceneName() != "price") return;
    game::claw* c = clawScript.get();
    if (!c || !c->isPay) return;
    // Set before drawing, so the ball keeps its rarity although `isPay` stays true in later
    // frames.
    isSet = true;
    Draw(true);
}

void priceball::Draw(bool inPrizeRoom) {
    // A roll of 992 is epic in the prize room but rare elsewhere.
    const Rarity r = RarityOf(host::Random::draw(0, 1000), inPrizeRoom);
    auto* look = gameObject()->GetComponent<host::MeshRenderer>();
    if (!look) look = gameObject()->GetComponentInChildren<host::MeshRenderer>(true);
    if (look) look->material = r == kEpic ? epic : r == kRare ? rare : normal;
    else host::LogLine("priceball: no mesh renderer on \"" + gameObject()->name() + "\"");
    gameObject()->SetTag(TagOf(r));
}

}  // namespace game
