// The pay control's mode, the advert call and the free game after an advert.
#include "claw/price_button_controller.hpp"

#include "claw/claw.hpp"
#include "host/api.hpp"
#include "services/ads_manager.hpp"

namespace game {

namespace {

// Offers a game for coins or for an advert. Start chooses the mode once and does not look again,
// so coins or adverts that arrive later leave it unchanged. GetReward opens the game without
// touching the coin count: its `isPay` flag is what the prize balls wait for before drawing their
// rarity.
game::AdsManager* Ads() { return host::FindComponent<game::AdsManager>("StartCanvas"); }

void Show(const host::Ref<host::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

void priceButtonController::Start() {
    GameDataObjScript = host::FindComponent<game::GameDataObj>("GameDataObj");
    if (!GameDataObjScript) host::LogLine("priceButtonController: no profile keeper \"GameDataObj\"");
    game::AdsManager* ads = Ads();
    // With an advert loaded, 4 coins give "reward" and 5 give "paybutton"; a missing keeper or
    // advert also gives "paybutton".
    if (GameDataObjScript && GameDataObjScript->coinNo <= 4 && ads && ads->CheckIsLoaded()) {
        gameObject()->SetTag("reward");
        Show(pricetag, false);
        Show(reward, true);
    } else {
        gameObject()->SetTag("paybutton");
        Show(pricetag, true);
        Show(reward, false);
    }
}

void priceButtonController::CallAds() {
    if (game::AdsManager* ads = Ads()) ads->ShowRewardedAd();
    else host::LogLine("priceButtonController: no advert wrapper on \"StartCanvas\"");
}

void priceButtonController::GetReward() {
    Show(movecontrol, true);
    if (host::Transform* parent = transform().parent()) parent->gameObject()->SetActive(false);
    if (game::claw* c = host::FindComponent<game::claw>("claw")) c->isPay = true;
    else host::LogLine("priceButtonController: no claw \"claw\"");
}

}  // namespace game
