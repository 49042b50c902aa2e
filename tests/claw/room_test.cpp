// The prize room's flow: ball rarity thresholds and when balls draw, the pay control's mode and the free game,
// the coin label, and the prize door's tags, curtain timing and repeated contacts.
#include "claw/claw.hpp"
#include "claw/price_button_controller.hpp"
#include "claw/priceball.hpp"
#include "claw/pricecontrol.hpp"
#include "claw/pricedoor.hpp"
#include "fixture.hpp"
#include "host/physics/rigidbody.hpp"

namespace clawtest {
namespace {

// The cases sit on both sides of each threshold. A roll from 990 to 995 is the one range where the
// flag matters: 990 gives epic with true, for the prize room, and rare with false, where epic
// starts only at 996. Moving a threshold by one breaks a pair here.
TEST(PriceBall, RarityThresholds) {
    struct Case {
        int a;
        game::priceball::Rarity room, elsewhere;
    } cases[] = {
        {0, game::priceball::kNormal, game::priceball::kNormal},   {959, game::priceball::kNormal, game::priceball::kNormal},
        {960, game::priceball::kRare, game::priceball::kRare},     {989, game::priceball::kRare, game::priceball::kRare},
        {990, game::priceball::kEpic, game::priceball::kRare},     {995, game::priceball::kEpic, game::priceball::kRare},
        {996, game::priceball::kEpic, game::priceball::kEpic},     {999, game::priceball::kEpic, game::priceball::kEpic},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::priceball::RarityOf(c.a, true), c.room) << c.a;
        EXPECT_EQ(game::priceball::RarityOf(c.a, false), c.elsewhere) << c.a;
    }
    EXPECT_STREQ(game::priceball::TagOf(game::priceball::kNormal), "normalprice");
    EXPECT_STREQ(game::priceball::TagOf(game::priceball::kRare), "rareprice");
    EXPECT_STREQ(game::priceball::TagOf(game::priceball::kEpic), "epicprice");
}

// SceneFor has to accept exactly the strings that TagOf hands out, so a renamed tag must change in
// both. A tag that is no prize gives an empty name instead of an error, which lets other objects
// touch the door without starting a load.
TEST(PriceDoor, TagsToScenes) {
    EXPECT_EQ(game::pricedoor::SceneFor("normalprice"), "pricenormal");
    EXPECT_EQ(game::pricedoor::SceneFor("rareprice"), "pricerare");
    EXPECT_EQ(game::pricedoor::SceneFor("epicprice"), "priceepic");
    EXPECT_EQ(game::pricedoor::SceneFor("Untagged"), "");
    EXPECT_EQ(game::pricedoor::SceneFor("Player"), "");
}

// Grey differs from the three prize colours below, so a ball that has not drawn yet can be told
// from one that has.
const host::MaterialDesc kAuthored{host::Color(0.5f, 0.5f, 0.5f)};
const host::MaterialDesc kNormal{host::Color(0, 0, 1)}, kRare{host::Color(0, 1, 0)}, kEpic{host::Color(1, 0, 0)};

// One builder serves every scene name, so "01", "price" and "elsewhere" hold the same objects here
// and a test sees only what the rules do differently by scene name.
struct PrizeRoom : Room {
    void SetUp() override {
        Room::SetUp();
        build = [](host::Runtime& r) {
            r.NewObject("claw")->AddComponent<game::claw>();
            for (int i = 0; i < 30; ++i) {
                host::GameObject* b = r.NewObject("ball" + std::to_string(i));
                b->SetTag("authoredTag");
                b->AddComponent<host::MeshRenderer>()->material = kAuthored;
                auto* pb = b->AddComponent<game::priceball>();
                pb->normal = kNormal;
                pb->rare = kRare;
                pb->epic = kEpic;
            }
            host::GameObject* panel = r.NewObject("paypanel");
            host::GameObject* pay = r.NewObject("pay", panel);
            host::GameObject* tag = r.NewObject("pricetag", pay);
            host::GameObject* badge = r.NewObject("rewardbadge", pay);
            host::GameObject* moves = r.NewObject("movecontrol");
            // An inactive object can't be found by name, so the pay control reaches this one
            // through its movecontrol reference, set below, when a game starts.
            moves->SetActive(false);
            auto* pc = pay->AddComponent<game::priceButtonController>();
            pc->pricetag = tag;
            pc->reward = badge;
            pc->movecontrol = moves;
            host::GameObject* label = r.NewObject("coinNo");
            label->AddComponent<host::ui::Text>();
            r.NewObject("coins")->AddComponent<game::pricecontrol>()->coinNo = label;
            r.NewObject("pricedoor")->AddComponent<game::pricedoor>();
        };
        // Tests set coins and advert state first and then load the scene they need, so the objects
        // start with those values in place.
        Load("01");
    }
    // Looks the balls up again on each call because a load replaces them. The order follows the
    // number in the name, so an index means the same ball across calls within one scene.
    std::vector<host::GameObject*> Balls() {
        std::vector<host::GameObject*> out;
        for (int i = 0; i < 30; ++i) out.push_back(rt->Find("ball" + std::to_string(i)));
        return out;
    }
    game::priceButtonController& Pay() { return *Find<game::priceButtonController>("pay"); }
    // Calls the door's handler directly with a collision that carries nothing but the tagged
    // object, so the tests control the moment of contact without physics.
    void Touch(const char* tag) {
        host::GameObject* ball = rt->NewObject("toucher");
        ball->SetTag(tag);
        host::Collision c;
        c.gameObject = ball;
        Find<game::pricedoor>("pricedoor")->OnCollisionEnter(c);
    }
};

TEST_F(PrizeRoom, BallsKeepTheirLookUntilPaidThenDrawOnce) {
    Load("price");
    Frames(5);
    for (host::GameObject* b : Balls()) {
        EXPECT_EQ(b->tag(), "authoredTag");
        EXPECT_EQ(b->GetComponent<host::MeshRenderer>()->material, kAuthored);
    }
    // Setting the flag by hand leaves coins and the pay control out of it: isPay alone has to set
    // off the draw, within a single frame.
    Find<game::claw>("claw")->isPay = true;
    Frames(1);
    std::vector<std::string> tags;
    for (host::GameObject* b : Balls()) {
        const auto& m = b->GetComponent<host::MeshRenderer>()->material;
        const std::string& t = b->tag();
        // The draw is random, so the test accepts any rarity but requires tag and material to
        // belong to the same one.
        EXPECT_TRUE((t == "normalprice" && m == kNormal) || (t == "rareprice" && m == kRare) ||
                    (t == "epicprice" && m == kEpic))
            << t;
        EXPECT_TRUE(b->GetComponent<game::priceball>()->isSet);
        tags.push_back(t);
    }
    Frames(5);  // drawn once only
    for (std::size_t i = 0; i < tags.size(); ++i) EXPECT_EQ(Balls()[i]->tag(), tags[i]);
}

// Outside the prize room the balls draw without any payment. isSet stays false there, so it marks
// only a draw made after paying and can't serve as a general sign that a ball has its rarity.
TEST_F(PrizeRoom, BallsElsewhereDrawAtStart) {
    Load("elsewhere");
    for (host::GameObject* b : Balls()) {
        EXPECT_NE(b->tag(), "authoredTag");
        EXPECT_FALSE(b->GetComponent<game::priceball>()->isSet);
    }
}

// The free game is offered only when fewer than 5 coins are left and an advert is loaded. With 4
// coins and no advert the control stays a pay button, even though 4 coins don't cover the price of
// 10.
TEST_F(PrizeRoom, PayControlModeByCoinsAndAdvert) {
    struct Case {
        int coins;
        bool advertLoaded;
        const char* mode;
    } cases[] = {{0, true, "reward"},      {4, true, "reward"},      {5, true, "paybutton"},
                 {9, true, "paybutton"},   {4, false, "paybutton"},  {10, true, "paybutton"}};
    for (const Case& c : cases) {
        Keeper().coinNo = c.coins;
        Ads().isLoad = c.advertLoaded;
        Load("price");
        const bool reward = std::string(c.mode) == "reward";
        EXPECT_EQ(rt->Find("pay")->tag(), c.mode) << c.coins << " " << c.advertLoaded;
        // Exactly one of the two children shows. They are reached through the control's references
        // since the hidden one can't be found by name.
        EXPECT_EQ(Pay().pricetag->activeSelf(), !reward);
        EXPECT_EQ(Pay().reward->activeSelf(), reward);
    }
}

TEST_F(PrizeRoom, GetRewardStartsAFreeGame) {
    Keeper().coinNo = 3;
    Ads().isLoad = true;
    Load("price");
    // Drops the sounds recorded so far, so that the last check sees only what GetReward plays.
    TakeSounds();
    // Fetched while the panel is still visible; once GetReward hides it, a find would return null.
    host::GameObject* panel = rt->Find("paypanel");
    ASSERT_FALSE(rt->Find("movecontrol"));  // hidden
    Pay().GetReward();
    EXPECT_TRUE(Find<game::claw>("claw")->isPay);
    EXPECT_TRUE(rt->Find("movecontrol"));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Keeper().coinNo, 3);
    EXPECT_TRUE(TakeSounds().empty());
}

// The test changes the count behind the label's back, from 27 to 17, so the label has to read the
// profile while frames run rather than wait for a payment to tell it.
TEST_F(PrizeRoom, CoinLabelFollowsTheProfile) {
    Keeper().coinNo = 27;
    Load("price");
    EXPECT_EQ(Find<host::ui::Text>("coinNo")->text, "27");
    Keeper().coinNo -= 10;
    Frames(1);
    EXPECT_EQ(Find<host::ui::Text>("coinNo")->text, "17");
}

// Timeline from the first prize contact: the second contact comes at 0.5 s, the scene is still
// "price" at 0.95 s and has changed by 1.05 s. The second routine would be due at 1.5 s and would
// load the epic scene, but it ends with the door.
TEST_F(PrizeRoom, DoorPlaysTheCurtainAndLoadsTheCapsuleSceneAfterOneSecond) {
    Load("price");
    Touch("Untagged");
    Touch("authoredTag");
    EXPECT_FALSE(Curtain().GetTrigger("endscenesimple2"));
    Touch("rareprice");
    EXPECT_TRUE(Curtain().GetTrigger("endscenesimple2"));
    // Cleared by hand so that the check after the second contact can't pass on the trigger left
    // from the first.
    Curtain().ResetTrigger("endscenesimple2");
    Seconds(0.5);
    Touch("epicprice");  // a second ball before the change: a second routine
    EXPECT_TRUE(Curtain().GetTrigger("endscenesimple2"));
    Seconds(0.45);
    EXPECT_EQ(rt->ActiveSceneName(), "price");
    EXPECT_FALSE(Curtain().GetBool("startscene"));
    Seconds(0.1);
    EXPECT_EQ(rt->ActiveSceneName(), "pricerare");  // the first load wins
    EXPECT_TRUE(Curtain().GetBool("startscene"));   // the door went with its scene, and so did its routines
    Seconds(2);
    EXPECT_EQ(rt->ActiveSceneName(), "pricerare");
}

TEST_F(PrizeRoom, BallRollingIntoTheDoorByPhysics) {
    // Replaces the fixture's builder before the load, so there is no claw and no priceball to
    // redraw the tag. The ball keeps "normalprice" until it lands.
    build = [](host::Runtime& r) {
        host::GameObject* door = r.NewObject("pricedoor");
        door->AddComponent<host::BoxCollider>()->size = host::Vec3(4, 1, 4);
        door->AddComponent<game::pricedoor>();
        host::GameObject* ball = r.NewObject("ball");
        ball->SetTag("normalprice");
        ball->transform().SetPosition(host::Vec3(0, 3, 0));
        ball->AddComponent<host::Rigidbody>();
        ball->AddComponent<host::SphereCollider>();
    };
    Load("price");
    // The door waits one second after contact, which leaves at most one second for the fall.
    Seconds(2);
    EXPECT_EQ(rt->ActiveSceneName(), "pricenormal");
}

}  // namespace
}  // namespace clawtest
