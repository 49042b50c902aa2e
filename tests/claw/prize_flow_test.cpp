// The prize room on the whole game, played through touches with the menu bar present: a paid game aimed at a
// ball wins its capsule, the capsule names its prize while the start screen's title stays, the odds show, and the
// unlock scene pauses the music.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "claw/claw.hpp"
#include "claw/priceball.hpp"
#include "game_session.hpp"
#include "profile/game_data_obj.hpp"

namespace {

using testsupport::Finger;
using testsupport::GameSession;

struct PrizeFlow : ::testing::Test {
    GameSession g;
    std::string why;

    void SetUp() override { ASSERT_TRUE(g.started()); }
    void Tap(const std::string& name) { ASSERT_TRUE(g.Touch(name, why)) << why; }
    game::claw* Claw() {
        host::GameObject* o = g.rt().Find("claw");
        return o ? o->GetComponent<game::claw>() : nullptr;
    }
    // The snapshot's prize balls: position, tag, held by the claw.
    nlohmann::ordered_json Balls() { return g.Snapshot()["claw"]["balls"]; }
    std::string Label(const std::string& name) {
        const auto snap = g.Snapshot();
        return snap["labels"].contains(name) ? snap["labels"][name].get<std::string>() : "(absent)";
    }
    // Holds an arrow until the claw's axis is within 0.14 of `to` along that axis.
    void Steer(bool alongX, float to) {
        const auto at = [&] { return alongX ? Claw()->transform().position().x : Claw()->transform().position().z; };
        if (std::fabs(to - at()) <= 0.14f) return;
        const char* arrow = alongX ? (to > at() ? "right" : "left") : (to > at() ? "up" : "down");
        ASSERT_TRUE(g.Touch(arrow, why, Finger::Down)) << why;
        for (int i = 0; i < 600 && std::fabs(to - at()) > 0.14f; ++i) g.Frames(1);
        ASSERT_TRUE(g.Touch(arrow, why, Finger::Up)) << why;
    }
};

TEST_F(PrizeFlow, AimedGameWinsACapsuleThatNamesItsPrizeWhileTheTitleStays) {
    ASSERT_EQ(Label("logoName"), "Quorvanta");
    Tap("priceButton");
    g.Seconds(1.2);
    ASSERT_EQ(g.rt().ActiveSceneName(), "price");
    EXPECT_EQ(Label("oddsNormal"), "Normal 96%");
    EXPECT_EQ(Label("oddsRare"), "Rare 3%");
    EXPECT_EQ(Label("oddsEpic"), "Epic 1%");

    // Every ball lies where the claw reaches.
    for (const auto& b : Balls()) {
        const float x = b["position"][0], z = b["position"][2];
        EXPECT_TRUE(x >= -6 && x <= 6 && z >= 38 && z <= 45) << b.dump();
    }

    // Games aimed at a ball each: a held ball is carried to the chute; one of a few games wins.
    auto* keeper = g.rt().FindObjectOfType<game::GameDataObj>();
    ASSERT_NE(keeper, nullptr);
    keeper->coinNo = 50;
    bool carried = false;
    std::string scene = "price";
    for (int n = 0; n < 5 && scene == "price"; ++n) {
        const auto balls = Balls();
        const auto& b = balls[static_cast<std::size_t>(n * 5) % balls.size()];
        const float x = b["position"][0], z = b["position"][2];
        Tap("pay");
        ASSERT_TRUE(Claw()->isPay);
        host::Ref<game::claw> thisGame(Claw());
        Steer(true, x);
        Steer(false, z);
        Tap("grab");
        for (int i = 0; i < 60 * 15 && g.rt().ActiveSceneName() == "price" && thisGame; ++i) {
            g.Frames(1);
            if (!carried && Claw())
                for (const auto& ball : Balls()) carried = carried || ball["held"].get<bool>();
        }
        scene = g.rt().ActiveSceneName();
        if (scene == "price") g.Seconds(0.2);  // the room reloaded for the next game
    }
    EXPECT_TRUE(carried);
    ASSERT_TRUE(scene == "pricenormal" || scene == "pricerare" || scene == "priceepic") << scene;
    g.Seconds(0.5);

    Tap("capsuleTap");
    g.Seconds(2);
    const std::string prize = Label("name");
    EXPECT_EQ(prize, keeper->skinname[static_cast<std::size_t>(keeper->characterSelected)]);
    EXPECT_EQ(Label("logoName"), "Quorvanta");
    EXPECT_EQ(Label("curtainName"), "Quorvanta");

    Tap("back");
    g.Seconds(1.5);
    ASSERT_EQ(g.rt().ActiveSceneName(), "01");
    EXPECT_EQ(Label("logoName"), "Quorvanta");
}

TEST_F(PrizeFlow, UnlockScenePausesTheMusicAndTheBackButtonResumesIt) {
    auto* keeper = g.rt().FindObjectOfType<game::GameDataObj>();
    ASSERT_NE(keeper, nullptr);
    ASSERT_EQ(g.Snapshot()["audio"]["music"], "playing");
    keeper->PendingUnlock = {19};
    keeper->PendingUnlockNo = 1;
    Tap("skinButton");
    g.Seconds(1.2);
    ASSERT_EQ(g.rt().ActiveSceneName(), "unlock");
    EXPECT_EQ(g.Snapshot()["audio"]["music"], "paused");
    Tap("capsuleTap");
    g.Seconds(2);
    EXPECT_EQ(Label("name"), keeper->skinname[19]);
    Tap("back");
    g.Seconds(1.2);
    EXPECT_EQ(g.Snapshot()["audio"]["music"], "playing");
    EXPECT_EQ(Label("logoName"), "Quorvanta");
}

}  // namespace
