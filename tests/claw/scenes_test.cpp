// The authored scenes: "price" holds what the rules look up and plays a whole paid game through its controls;
// the capsule scenes open their capsule by the tap control.
#include <algorithm>

#include "claw/claw.hpp"
#include "claw/priceball.hpp"
#include "claw/sphere.hpp"
#include "content/claw/claw.hpp"
#include "fixture.hpp"

namespace clawtest {
namespace {

// Picks the authored builder by the scene being loaded, so the active scene name must already be
// the new one when the builder runs. "01" and "elsewhere" get nothing from it.
struct Scenes : Room {
    void SetUp() override {
        Room::SetUp();
        build = [](host::Runtime& r) {
            const std::string& n = r.ActiveSceneName();
            if (n == "price") content::claw::BuildPriceScene(r);
            else if (n != "01" && n != "elsewhere") content::claw::BuildCapsuleScene(r, n);
        };
        Load("01");
    }
    void Click(const char* name) { Touch(name); }
    game::claw* Claw() { return Find<game::claw>("claw"); }
};

// The four claw parts are looked up as children of the claw, the other objects by name across the
// scene. Renaming or moving one in the authored content breaks the lookup, not the build.
TEST_F(Scenes, PriceRoomHoldsWhatTheRulesLookUp) {
    Load("price");
    host::GameObject* c = rt->Find("claw");
    ASSERT_NE(c, nullptr);
    for (const char* f : {"leftclaw", "rightclaw", "frontclaw", "backclaw"}) EXPECT_NE(c->transform().Find(f), nullptr);
    for (const char* n : {"pay", "blockprice", "pricedoor", "coinNo", "clawBgmManager", "back"})
        EXPECT_NE(rt->Find(n), nullptr) << n;
    int balls = 0;
    // Counts by component, so the balls' names and tags are free to change.
    for (host::GameObject* o : rt->LiveObjects()) balls += o->GetComponent<game::priceball>() != nullptr;
    EXPECT_GE(balls, 12);
    EXPECT_LE(balls, 20);
    EXPECT_EQ(rt->Find("back")->tag(), "backbutton");
    EXPECT_EQ(rt->Find("movecontrol"), nullptr);  // hidden until paid
}

// A game costs 10 coins: 9 starts nothing and stays 9, 10 leaves 0 and 25 leaves 15. A refused
// payment must leave the panel, the controls and the sounds as they were.
TEST_F(Scenes, PayingWithTheControlStartsAGame) {
    struct Case {
        int coins;
        bool starts;
    } cases[] = {{9, false}, {10, true}, {25, true}};
    for (const Case& c : cases) {
        Keeper().coinNo = c.coins;
        Load("price");
        TakeSounds();
        // Taken before the click, because a paid game hides the panel from finds.
        host::GameObject* panel = rt->Find("paypanel");
        Click("pay");
        EXPECT_EQ(Claw()->isPay, c.starts) << c.coins;
        EXPECT_EQ(Keeper().coinNo, c.starts ? c.coins - 10 : c.coins);
        EXPECT_EQ(rt->Find("movecontrol") != nullptr, c.starts);
        EXPECT_EQ(panel->activeSelf(), !c.starts);
        const auto sounds = TakeSounds();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "cashin"), c.starts ? 1 : 0);
        Frames(1);
        EXPECT_EQ(Find<host::ui::Text>("coinNo")->text, std::to_string(Keeper().coinNo));
    }
}

TEST_F(Scenes, ArrowsSteerWhileHeldAndGrabRunsTheGame) {
    Keeper().coinNo = 10;
    Load("price");
    Click("pay");
    const host::Vec3 start = rt->Find("claw")->transform().position();
    Touch("right", testsupport::Finger::Down);
    Frames(5);
    Touch("right", testsupport::Finger::Up);
    // Lets the release take effect before the position is read; from then on the claw must not
    // move at all, hence the exact comparison below.
    Frames(2);
    const host::Vec3 moved = rt->Find("claw")->transform().position();
    EXPECT_GT(moved.x, start.x + 0.5f);
    Frames(3);
    EXPECT_EQ(rt->Find("claw")->transform().position(), moved);
    // The drop guide sits on the pit's floor straight under the claw.
    const host::Vec3 guide = rt->Find("clawshadow")->transform().position();
    EXPECT_FLOAT_EQ(guide.x, moved.x);
    EXPECT_FLOAT_EQ(guide.z, moved.z);
    EXPECT_LT(guide.y, 0.1f);
    Click("grab");
    EXPECT_EQ(Claw()->dir, 5);
    // Kept only to compare addresses. A reload makes a new claw, so this pointer must not be
    // dereferenced after the loop starts.
    game::claw* first = Claw();
    // The whole sequence ends in a reload or, if a ball went down the chute, a capsule scene.
    bool over = false;
    // The limit of 1500 frames turns a sequence that gets stuck into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 60 * 25 && !over; ++i) {
        Frames(1);
        over = rt->ActiveSceneName() != "price" || Claw() != first;
    }
    EXPECT_TRUE(over);
}

TEST_F(Scenes, BackFromThePrizeRoomEndsTheBannerAndGoesHome) {
    Load("price");
    Click("back");
    // The banner must switch in the click itself, before any further frame is asked for; the scene
    // change follows within 0.4 s.
    EXPECT_EQ(Find<host::anim::Animator>("blockprice")->CurrentState(), "end");
    Seconds(0.4);
    EXPECT_EQ(rt->ActiveSceneName(), "01");
    Frames(2);
    EXPECT_EQ(rt->Find("clawBgmManager"), nullptr);
}

TEST_F(Scenes, CapsuleScenesOpenByTap) {
    for (const char* scene : {"pricenormal", "pricerare", "priceepic", "present", "unlock"}) {
        // Refilled on each pass because opening the "unlock" capsule uses the entry up. That scene
        // comes last, so the zero checked after the loop is its doing.
        Keeper().PendingUnlock = {19};
        Keeper().PendingUnlockNo = 1;
        // The same seed before each load makes the prize draws repeatable from run to run.
        host::Random::Seed(11);
        Load(scene);
        auto* s = Find<game::sphere>("sphere");
        ASSERT_NE(s, nullptr) << scene;
        Click("capsuleTap");
        EXPECT_TRUE(s->isOpened) << scene;
        Seconds(1.6);
        ASSERT_TRUE(s->Present) << scene;
        const std::string label = Find<host::ui::Text>("name")->text;
        // A capsule may hold coins instead of a character, and then the label is an amount ending
        // in " coins!" rather than the sphere's name.
        EXPECT_TRUE(label == s->name || label.ends_with(" coins!")) << scene << ": " << label;
        EXPECT_FALSE(label.empty()) << scene;
        Seconds(3);
    }
    EXPECT_EQ(Keeper().PendingUnlockNo, 0);
    EXPECT_TRUE(Keeper().characterUnlocked[19]);
}

}  // namespace
}  // namespace clawtest
