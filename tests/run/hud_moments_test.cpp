// The run's moments as a player sees them: reaching a world shows its name and skin with a fanfare, then
// clears; the game over's card comes with the score line, with a crown only for a new best; nothing of either
// takes a touch, so a tap on the restart hint restarts.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/run/run.hpp"
#include "host/ui/input.hpp"
#include "host/ui/widgets.hpp"
#include "profile/game_data_obj.hpp"
#include "run/control.hpp"
#include "run/player.hpp"
#include "run_fixture.hpp"

namespace runtest {
namespace {

float GroupAlpha(RunWorld& w, const char* name) {
    host::GameObject* o = w.rt().Find(name);
    const auto* g = o ? o->GetComponent<host::ui::Group>() : nullptr;
    return g ? g->alpha : -1;
}
std::string TextOf(RunWorld& w, const char* name) {
    host::GameObject* o = w.rt().Find(name);
    const auto* t = o ? o->GetComponent<host::ui::Text>() : nullptr;
    return t ? t->text : "<none>";
}

TEST(HudMoments, ReachingANewWorldAnnouncesItThenClears) {
    RunWorld w({.seed = 7});
    ASSERT_TRUE(w.RunUntil([&] { return w.Player() && w.Player()->normalTouch; }, 3));
    EXPECT_EQ(GroupAlpha(w, "levelUp"), 0);
    content::SetRunAutoplay(w.rt(), true);
    ASSERT_TRUE(w.RunUntil([&] { return w.Control()->level >= 1; }, 240)) << "the bot reaches the desert";
    w.Seconds(0.5);
    EXPECT_GT(GroupAlpha(w, "levelUp"), 0.9f);
    EXPECT_EQ(TextOf(w, "worldName"), "Desert");
    EXPECT_EQ(TextOf(w, "worldSkin"), "New skin: Pyramid");
    const std::vector<std::string> sounds = w.TakeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "unlock"), 1);
    w.Seconds(3);
    EXPECT_EQ(GroupAlpha(w, "levelUp"), 0) << "gone again while the run goes on";
    EXPECT_FALSE(w.Control()->isEnd);
}

TEST(HudMoments, TheGameOverCardCrownsOnlyANewBestAndTheRestartHintPassesTheTapOn) {
    for (int best : {0, 99999}) {
        SCOPED_TRACE("best before: " + std::to_string(best));
        RunWorld w({.seed = 3});
        w.Keeper()->bestScore = best;
        ASSERT_TRUE(w.RunUntil([&] { return w.Player() && w.Player()->normalTouch; }, 3));
        w.Tap();  // start, then never jump: the first gap ends the run
        ASSERT_TRUE(w.RunUntil([&] { return w.Control()->isEnd; }, 40));
        EXPECT_LT(GroupAlpha(w, "overCard"), 0.5f) << "it fades in with the score line, not before";
        w.Seconds(0.8);
        EXPECT_GT(GroupAlpha(w, "overCard"), 0.95f);
        host::Transform* crown = w.rt().Find("overCard")->transform().Find("bestCrown");
        ASSERT_NE(crown, nullptr);
        EXPECT_EQ(crown->gameObject()->activeSelf(), best == 0);
        EXPECT_EQ(TextOf(w, "scoreCaption"), "score  /  best");

        // The hint is drawn over the play area, yet a touch there is the play area's.
        EXPECT_EQ(host::ui::HitTest(w.rt(), {270, 610}), host::ui::PlayArea(w.rt()));
        host::Ref<game::control> ended = w.Control();
        w.input().PointerDown({270, 610});
        w.Frames(1);
        w.input().PointerUp({270, 610});
        EXPECT_TRUE(w.RunUntil([&] { return !ended; }, 2)) << "the tap restarted the run";
    }
}

}  // namespace
}  // namespace runtest
