// Walks the game's screens as a player does (the menu bar, the back buttons, the pay control) and checks on each
// that every visible button takes a touch at its centre: nothing drawn over it (the menu bar, the start canvas,
// another screen's widgets) catches the touch instead.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game_session.hpp"
#include "profile/game_data_obj.hpp"

namespace {

using testsupport::GameSession;

// Checks the visible buttons of the current screen; `expected` must be among them.
void ExpectAllReachable(GameSession& g, const std::string& scene, const std::set<std::string>& expected) {
    const auto snap = g.Snapshot();
    ASSERT_EQ(snap["scene"], scene);
    std::set<std::string> seen;
    for (const auto& b : snap["buttons"]) {
        const std::string name = b["name"];
        seen.insert(name);
        EXPECT_TRUE(b["reachable"].get<bool>()) << scene << ": a touch at the centre of " << name << " "
                                                << b["rect"].dump() << " reaches another widget";
    }
    for (const std::string& name : expected) EXPECT_TRUE(seen.count(name)) << scene << ": " << name << " not shown";
}

void Go(GameSession& g, const std::string& button, const std::string& scene) {
    std::string why;
    ASSERT_TRUE(g.Touch(button, why)) << why;
    g.Seconds(1.2);
    ASSERT_EQ(g.rt().ActiveSceneName(), scene) << "after touching " << button;
}

const std::set<std::string> kBar = {"skinButton", "priceButton", "present", "leaderboardButton", "settingButton"};

std::set<std::string> With(std::set<std::string> a, std::initializer_list<const char*> more) {
    for (const char* m : more) a.insert(m);
    return a;
}

TEST(ButtonReach, EveryScreenTakesATouchAtTheCentreOfEachButton) {
    GameSession g;
    ASSERT_TRUE(g.started());
    ExpectAllReachable(g, "01", kBar);

    Go(g, "skinButton", "skin");
    ExpectAllReachable(g, "skin", With(kBar, {"skinLeft", "skinRight", "back"}));
    Go(g, "back", "01");

    Go(g, "priceButton", "price");
    ExpectAllReachable(g, "price", With(kBar, {"pay", "back"}));
    std::string why;
    ASSERT_TRUE(g.Touch("pay", why)) << why;  // a new profile has the 10 coins of a first game
    ExpectAllReachable(g, "price", With(kBar, {"up", "down", "left", "right", "grab", "back"}));
    Go(g, "back", "01");

    Go(g, "settingButton", "setting");
    ExpectAllReachable(g, "setting", kBar);
    Go(g, "back", "01");

    // The capsule scenes, the unlock scene with a skin waiting, and the free present.
    auto* keeper = g.rt().FindObjectOfType<game::GameDataObj>();
    ASSERT_NE(keeper, nullptr);
    for (const char* scene : {"pricenormal", "pricerare", "priceepic", "present", "unlock"}) {
        keeper->PendingUnlock = {19};
        keeper->PendingUnlockNo = 1;
        g.rt().LoadScene(scene);
        g.Seconds(1.2);
        ExpectAllReachable(g, scene, With(kBar, {"back"}));
    }
}

}  // namespace
