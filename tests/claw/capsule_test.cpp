// The capsule of the capsule scenes: prize choice and grant by scene, the epic redraw, the free present's coin
// prize, the unlock scene's newest pending skin, opening once, and the reveal.
#include <set>

#include "claw/coinpresent.hpp"
#include "claw/sphere.hpp"
#include "fixture.hpp"
#include "host/physics/rigidbody.hpp"
#include "profile/save_system.hpp"

namespace clawtest {
namespace {

// Builds a scene holding one capsule and loads it under different scene names, because the sphere
// picks its prize from a pool that depends on the scene. SetUp installs a build function that the
// room runs on every scene load, so one Load call makes a new sphere and runs the frame in which
// it draws and grants. The keeper outlives those loads: unlocked skins, coins and pending unlocks
// carry over within a test, and a test resets whatever would disturb its next draw.
struct Capsule : Room {
    void SetUp() override {
        Room::SetUp();
        build = [](host::Runtime& r) {
            host::TemplateLibrary& lib = r.templates();
            // Templates stay in the library from one load to the next, so the first load makes the
            // coin present and the 22 skins, and later loads find them by name.
            host::GameObject* coins = lib.Get("testCoins");
            if (!coins) {
                coins = lib.NewObject("testCoins");
                coins->AddComponent<game::coinpresent>();
                for (int i = 0; i < 22; ++i) lib.NewObject("testSkin" + std::to_string(i));
            }
            // The room sets up the persistent objects before it runs this function, so the keeper
            // can already be found here. Only empty skin slots are filled; a model the keeper
            // already holds stays.
            auto& keeper = *r.Find("GameDataObj")->GetComponent<game::GameDataObj>();
            for (int i = 0; i < 22; ++i)
                if (!keeper.skin[static_cast<std::size_t>(i)])
                    keeper.skin[static_cast<std::size_t>(i)] = lib.Get("testSkin" + std::to_string(i));
            host::GameObject* canvas = r.NewObject("canvas");
            canvas->AddComponent<host::ui::Canvas>();
            r.NewObject("name", canvas)->AddComponent<host::ui::Text>()->text = "authored";
            host::GameObject* cap = r.NewObject("capsule");
            cap->transform().SetPosition(host::Vec3(0, 0, 20));
            cap->AddComponent<host::Rigidbody>()->SetConstraints(host::kFreezeAll);
            cap->AddComponent<host::SphereCollider>();
            auto* s = cap->AddComponent<game::sphere>();
            s->coinPresent = coins;
            // Scenes with a skin pool replace this model with the keeper's model for the drawn
            // skin, so it survives only where nothing is drawn.
            s->presentSkin = lib.Get("testSkin5");  // the authored model
        };
        Load("01");
    }
    game::sphere& Sphere() { return *Find<game::sphere>("capsule"); }
    std::string Label() { return Find<host::ui::Text>("name")->text; }
    void Own(std::initializer_list<int> skins) {
        for (int i : skins) Keeper().characterUnlocked[static_cast<std::size_t>(i)] = true;
    }
};

TEST_F(Capsule, PoolsByScene) {
    struct Case {
        const char* scene;
        int lo, hi;  // the drawn skin's range
    } cases[] = {{"pricenormal", 0, 6}, {"pricerare", 7, 11}, {"priceepic", 12, 14}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int seed = 0; seed < 40; ++seed) {
            host::Random::Seed(static_cast<std::uint64_t>(seed));
            Load(c.scene);
            const int i = Sphere().prizeSkin;
            ASSERT_GE(i, c.lo) << c.scene;
            ASSERT_LE(i, c.hi) << c.scene;
            EXPECT_EQ(Sphere().name, Keeper().skinname[static_cast<std::size_t>(i)]);
            EXPECT_EQ(Sphere().presentSkin.get(), Keeper().skin[static_cast<std::size_t>(i)].get());
            seen.insert(i);
        }
        // Every skin of the pool must turn up within the 40 seeds, not merely stay in range: 7
        // different ones for 0 to 6, 5 for 7 to 11 and 3 for 12 to 14.
        EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1) << c.scene;
    }
    // Any other scene: skin 0 without a draw, the authored model kept.
    Load("elsewhere");
    EXPECT_EQ(Sphere().prizeSkin, 0);
    EXPECT_EQ(Sphere().presentSkin->name(), "testSkin5");
}

TEST_F(Capsule, GrantsAndSavesAtSceneStartWithoutOpening) {
    Keeper().characterSelected = 0;
    host::Random::Seed(3);
    Load("pricerare");
    // The single frame run by Load is enough for the grant, the selection and the save; Open is
    // not called in this test.
    const int i = Sphere().prizeSkin;
    EXPECT_TRUE(Keeper().characterUnlocked[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Keeper().characterSelected, i);
    EXPECT_FALSE(Sphere().isOpened);
    auto saved = game::SaveSystem::LoadGame();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->characterUnlocked[static_cast<std::size_t>(i)]);
    EXPECT_EQ(saved->characterSelected, i);
    Load("01");  // leaving unopened keeps it
    EXPECT_TRUE(Keeper().characterUnlocked[static_cast<std::size_t>(i)]);
}

// With the whole epic pool owned, no redraw can find a locked skin. The capsule must still name a
// skin from 12 up, but the selection stays at 3 instead of moving to the skin shown.
TEST_F(Capsule, EpicWithAllOwnedShowsOneAndGrantsNothing) {
    Own({12, 13, 14});
    Keeper().characterSelected = 3;
    for (int seed = 0; seed < 10; ++seed) {
        host::Random::Seed(static_cast<std::uint64_t>(seed));
        Load("priceepic");
        EXPECT_GE(Sphere().prizeSkin, 12);
        EXPECT_FALSE(Sphere().name.empty());
        EXPECT_EQ(Keeper().characterSelected, 3);
    }
}

TEST_F(Capsule, EpicRedrawsAnOwnedSkinAtMostTwiceMore) {
    Own({12, 13});
    int locked = 0;
    for (int seed = 0; seed < 60; ++seed) {
        host::Random::Seed(static_cast<std::uint64_t>(seed));
        // The replay is a separate generator started from the freshly seeded state, so drawing
        // from it leaves the game's own sequence alone. The match holds only while the scene load
        // makes no other draw before the sphere's.
        host::Rng replay = host::Random::Game();
        int expect = replay.draw(12, 15);
        // With 12 and 13 owned, only 14 ends the drawing early. Draws of 12, 13, 14 give 14, while
        // 12, 13, 12 give 12, because the third result is kept even when it is owned.
        for (int k = 0; k < 2 && expect != 14; ++k) expect = replay.draw(12, 15);
        Load("priceepic");
        ASSERT_EQ(Sphere().prizeSkin, expect) << "seed " << seed;
        locked += expect == 14;
        // Winning 14 unlocks it in the keeper, which lives on into the next seed. Locking it again
        // keeps the replay's rule true, that 14 is the one skin not owned.
        Keeper().characterUnlocked[14] = false;
    }
    // Three draws from three skins all miss 14 with chance 8/27, so about 42 of the 60 seeds
    // should win it. The wide limits catch a missing redraw rule or an endless one without
    // depending on the exact count.
    EXPECT_GT(locked, 20);  // 19 in 27 expected
    EXPECT_LT(locked, 60);  // and the third draw of an owned skin stands
}

TEST_F(Capsule, PresentCoinPrizeAddsFiveToNineteenAndLabelsThem) {
    std::set<int> amounts;
    int coinGames = 0;
    for (int seed = 0; seed < 60 && coinGames < 25; ++seed) {
        host::Random::Seed(static_cast<std::uint64_t>(seed));
        Keeper().coinNo = 100;
        Load("present");
        // A negative prizeSkin marks the coin prize; zero and up is a skin, which in this scene
        // may not go past 11. Skin games are skipped and do not count towards the 25.
        if (Sphere().prizeSkin >= 0) {
            EXPECT_LE(Sphere().prizeSkin, 11);
            continue;
        }
        ++coinGames;
        Sphere().Open();
        // The reveal comes between 1.2 and 1.5 s after opening, as the last test here pins down,
        // so the present exists by now.
        Seconds(1.5);
        host::GameObject* coins = Sphere().Present.get();
        ASSERT_NE(coins, nullptr);
        const int n = coins->GetComponent<game::coinpresent>()->coinNo;
        EXPECT_GE(n, 5);
        EXPECT_LE(n, 19);
        // The balance was set back to 100 before this load, so a present of 7 must leave exactly
        // 107, whatever earlier seeds paid out.
        EXPECT_EQ(Keeper().coinNo, 100 + n);
        EXPECT_EQ(Label(), std::to_string(n) + " coins!");
        EXPECT_NEAR(coins->transform().localScale().x, 1.2f, 1e-5);
        amounts.insert(n);
    }
    EXPECT_GE(coinGames, 25);
    // Five to nineteen allows 15 different amounts; at least 9 of them must appear, which a fixed
    // or very narrow prize would fail.
    EXPECT_GT(amounts.size(), 8u);
}

TEST_F(Capsule, UnlockPresentsTheNewestPendingSkin) {
    // The last entry is the newest, so 18 is presented before 16. PendingUnlockNo has to match the
    // list's length, and both shrink by one with each load of the scene.
    Keeper().PendingUnlock = {16, 18};  // A then B
    Keeper().PendingUnlockNo = 2;
    Load("unlock");
    EXPECT_EQ(Sphere().prizeSkin, 18);
    EXPECT_EQ(Keeper().PendingUnlockNo, 1);
    EXPECT_EQ(Keeper().PendingUnlock, std::vector<std::int32_t>{16});
    EXPECT_TRUE(Keeper().characterUnlocked[18]);
    EXPECT_FALSE(Keeper().characterUnlocked[16]);
    EXPECT_EQ(Keeper().characterSelected, 18);
    Load("unlock");
    EXPECT_EQ(Sphere().prizeSkin, 16);
    EXPECT_EQ(Keeper().PendingUnlockNo, 0);
    // Nothing pending: a line, and the profile is left as it was.
    const int selected = Keeper().characterSelected;
    // The list is now empty. The load must log its line once, keep the selection the previous load
    // left, and not take the count below zero.
    Load("unlock");
    EXPECT_EQ(Keeper().characterSelected, selected);
    EXPECT_EQ(Keeper().PendingUnlockNo, 0);
    EXPECT_EQ(Logged("sphere: no pending unlock to present"), 1);
}

TEST_F(Capsule, OpensOnceAndRevealsAfterItsDelay) {
    host::Random::Seed(1);
    Load("pricenormal");
    auto& s = Sphere();
    const host::Quat before = s.transform().rotation();
    Frames(1);
    EXPECT_FALSE(host::Approximately(host::EulerAngles(before), s.transform().eulerAngles()));  // spinning
    // Taking the sounds also empties the record, so the next check sees only what the two Open
    // calls play.
    TakeSounds();
    s.Open();
    s.Open();
    EXPECT_TRUE(s.isOpened);
    EXPECT_FALSE(s.needRatate);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"opening"});
    // This and the 0.3 s step below bracket the reveal: nothing after 72 frames, the present after
    // 90. The label changes with the present, not with the tap.
    Seconds(1.2);
    EXPECT_FALSE(s.Present);
    EXPECT_EQ(Label(), "authored");
    Seconds(0.3);
    ASSERT_TRUE(s.Present);
    EXPECT_EQ(s.Present->name(), "testSkin" + std::to_string(s.prizeSkin));
    EXPECT_TRUE(host::Approximately(s.Present->transform().position(), host::Vec3(0, 0, 20)));
    EXPECT_EQ(Label(), s.name);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"unlock"});
    EXPECT_EQ(s.gameObject()->GetComponent<host::Rigidbody>()->constraints(), host::kNoConstraints);
    s.Open();  // opened: nothing more
    Seconds(1.5);
    EXPECT_TRUE(TakeSounds().empty());
}

}  // namespace
}  // namespace clawtest
