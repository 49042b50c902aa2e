// Scenarios on the real scene "01": starting a run, scoring, landings and coins, the game over and the restart,
// levels with their skins and background fades, the advert reward, the two mended faults (taps between physics
// steps, a second game over), the driver's snapshot section, and the same jump at 30, 60 and 120 frames a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/run/run.hpp"
#include "host/anim/animator.hpp"
#include "host/api.hpp"
#include "host/physics/rigidbody.hpp"
#include "host/scene3d.hpp"
#include "host/ui/widgets.hpp"
#include "profile/game_data_obj.hpp"
#include "profile/save_codec.hpp"
#include "run/control.hpp"
#include "run/player.hpp"
#include "run_fixture.hpp"

namespace runtest {
namespace {

using host::GameObject;
using host::Vec3;

host::ui::Text* Label(RunWorld& w, const char* name) {
    GameObject* o = w.rt().Find(name);
    return o ? o->GetComponent<host::ui::Text>() : nullptr;
}
// A missing label gives a text that names it, so a comparison fails with a readable message
// instead of a null access.
std::string Text(RunWorld& w, const char* name) {
    host::ui::Text* t = Label(w, name);
    return t ? t->text : "<no label " + std::string(name) + ">";
}
host::anim::Animator* AnimatorOf(GameObject* o) { return o ? o->GetComponent<host::anim::Animator>() : nullptr; }
// A missing object or animator reads as false, so a true result also shows that the canvas is
// there.
bool CanvasBool(RunWorld& w, const char* object, const char* name) {
    host::anim::Animator* a = AnimatorOf(w.rt().Find(object));
    return a && a->GetBool(name);
}
int Count(const std::vector<std::string>& v, const std::string& what) {
    return static_cast<int>(std::count(v.begin(), v.end(), what));
}
int CountObjects(RunWorld& w, const std::string& name) {
    int n = 0;
    for (GameObject* o : w.rt().LiveObjects()) n += o->name() == name;
    return n;
}
// Needs a living avatar: the pointer is used without a check, so tests call it after the avatar
// has appeared.
float Z(RunWorld& w) { return w.Avatar()->transform().position().z; }
// Decodes data.bin from the scratch folder, so it shows what has reached the disk and not what the
// keeper holds in memory. Data that does not decode gives a default GameData.
game::GameData Saved(RunWorld& w) {
    auto r = game::save::DecodeGameData(
        [&] {
            std::ifstream f(w.dataDir() + "/data.bin", std::ios::binary);
            return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        }());
    return r.data.value_or(game::GameData{});
}

// A hand-laid plain track to z 600 with the generator stopped.
void LayPlainTrack(RunWorld& w) {
    // Generation stops before the first piece goes down, so no generated piece can mix with the
    // laid ones.
    StopGeneration(w);
    PlacePlain(w, 0, 80, 600);
    Settle(w);
}

// ---------------------------------------------------------------- starting and scoring

TEST(RunScene, TheFirstTapStartsTheRunOnceTheAvatarExists) {
    // Without loadScene the constructor returns before it waits for the avatar, which leaves the
    // moment between loading and the avatar's arrival open to the test.
    RunWorld w({.loadScene = false});
    w.rt().LoadSceneNow("01");
    w.Tap();
    w.Frames(1);
    ASSERT_EQ(w.Avatar(), nullptr) << "the avatar waits for the profile";
    EXPECT_FALSE(w.Control()->isStart) << "a tap before the avatar exists does nothing";
    ASSERT_TRUE(w.RunUntil([&] { return w.Player() && w.Player()->normalTouch; }, 3));
    EXPECT_EQ(Text(w, "tap"), "tap!");
    EXPECT_EQ(Text(w, "Score"), "");
    EXPECT_EQ(w.Control()->length, 70);

    w.Tap();
    w.Frames(1);
    const game::control* run = w.Control();
    EXPECT_TRUE(run->isStart);
    EXPECT_TRUE(AnimatorOf(w.Avatar())->GetBool("isStart"));
    EXPECT_TRUE(CanvasBool(w, "StartCanvas", "isStart"));
    EXPECT_TRUE(CanvasBool(w, "CanvasPanel", "isStart"));
    EXPECT_EQ(Text(w, "tap"), "");
    EXPECT_EQ(Text(w, "highScore"), "");
    EXPECT_EQ(Text(w, "Score"), "0");
    EXPECT_EQ(run->Score, 0) << "the starting tap does nothing else";
    EXPECT_FALSE(w.Player()->isJump);

    // Ground is asked for once the avatar passes z 5 (70 - z under 65).
    ASSERT_TRUE(w.RunUntil([&] { return Z(w) > 5 || run->length != 70; }, 2));
    // The wait ends on whichever comes first, the avatar passing z 5 or a change of length. If a
    // piece had come early, z would still be 5 or less here.
    EXPECT_GT(Z(w), 5) << "a piece came before z 5";
    EXPECT_EQ(run->length, 80);
}

TEST(RunScene, AJumpScoresOneAndEveryTenUnitsOfProgressOne) {
    RunWorld w;
    StartRun(w, 30);
    w.TakeSounds();
    w.Tap();
    w.Frames(1);
    EXPECT_EQ(w.Control()->Score, 1);
    EXPECT_TRUE(w.Player()->isJump);
    EXPECT_EQ(Count(w.TakeSounds(), "jump"), 1);
    w.Frames(3);
    EXPECT_GT(w.Avatar()->GetComponent<host::Rigidbody>()->velocity().y, 12) << "the jump lifts off";

    ASSERT_TRUE(w.RunUntil([&] { return Z(w) > 32; }, 3));
    // One point is the jump's, and three come from passing 10, 20 and 30. Stopping just after 32
    // keeps the fourth mark out of the count.
    EXPECT_EQ(w.Control()->Score, 1 + 3);
    EXPECT_NEAR(w.Player()->speed, 30.15f, 1e-4);
    EXPECT_EQ(Text(w, "Score"), "4");
}

TEST(RunScene, LandingsBeforeZ80DoNotCountAndTheFirstCoinComesAfter4To8) {
    RunWorld w;
    LayPlainTrack(w);
    game::control* run = w.Control();
    // coinStep is drawn at random, so the test reads it up front and works out the expected
    // landing from it. A value of 3 puts the coin on the fourth landing and 7 on the eighth.
    const int stepsToCoin = run->coinStep;
    ASSERT_GE(stepsToCoin, 3);
    ASSERT_LE(stepsToCoin, 7);
    StartRun(w, 30);

    // A jump before z 80: its landing neither sinks the piece nor counts; isJump waits for z 80.
    ASSERT_TRUE(w.RunUntil([&] { return Z(w) > 20; }, 2));
    w.Tap();
    // The avatar is on the ground again, yet isJump is still set. That is why touching the ground
    // and clearing the flag are checked separately.
    ASSERT_TRUE(w.RunUntil([&] { return Z(w) > 45 && w.Player()->normalTouch; }, 3));
    EXPECT_TRUE(w.Player()->isJump);
    EXPECT_EQ(run->coinStep, stepsToCoin);

    // From z 80 on, landings count: the coin comes with landing stepsToCoin + 1.
    int landings = 0;
    // Starts true because the early jump's flag is still up; its fall at z 80 or later is the
    // first landing counted.
    bool wasJump = true;
    double coinAt = -1;
    const int coinsBefore = w.Keeper()->coinNo;
    const bool gotCoin = w.RunUntil(
        [&] {
            game::player* p = w.Player();
            // A landing is the change of isJump from set to clear between two frames. The coin is
            // looked for in that same frame, so the count stops at the landing that brought it.
            if (wasJump && !p->isJump) {
                ++landings;
                EXPECT_GE(Z(w), 80);
                if (run->currentGameCoin == 1) return true;
                EXPECT_EQ(run->currentGameCoin, 0) << "landing " << landings;
            }
            wasJump = p->isJump;
            // Jumps again as soon as the avatar stands, to fit the landings into the laid track.
            // The tap is handled at the start of the next frame, so by the next check the avatar
            // is jumping and wasJump can already be set for the landing to come.
            if (Z(w) > 80 && p->normalTouch && !p->isJump) {
                w.Tap();
                wasJump = true;
            }
            return false;
        },
        20);
    ASSERT_TRUE(gotCoin);
    // Simulated time of the landing that brought the coin; the delays below are measured from it.
    coinAt = host::Time::time;
    EXPECT_EQ(landings, stepsToCoin + 1);
    EXPECT_GE(run->coinStep, 3);
    EXPECT_LE(run->coinStep, 7);
    EXPECT_EQ(Saved(w).coinNo, coinsBefore) << "the landing saved the profile, before the coin counts";
    EXPECT_EQ(CountObjects(w, "coin"), 1);

    // The coin counts 0.4 s after the avatar touched it, and is gone 2 s after.
    w.Seconds(0.3);
    EXPECT_EQ(w.Keeper()->coinNo, coinsBefore);
    EXPECT_EQ(Text(w, "coinNo"), std::to_string(coinsBefore));
    // 0.47 s leaves a few frames beyond the 0.4 s delay, since the touch and the count both fall
    // on frame or step boundaries. The further 1.8 s reach about 2.27 s, past the coin's removal
    // at 2 s.
    w.RunUntil([&] { return host::Time::time >= coinAt + 0.47; }, 1);
    EXPECT_EQ(w.Keeper()->coinNo, coinsBefore + 1);
    EXPECT_EQ(Text(w, "coinNo"), std::to_string(coinsBefore + 1));
    w.Seconds(1.8);
    EXPECT_EQ(CountObjects(w, "coin"), 0);
}

// ---------------------------------------------------------------- the end of a run

// A run on a hand-laid track that ends on the saw piece at z 110 (no taps).
void DieOnASaw(RunWorld& w) {
    // Plain ground goes on behind the saw piece up to z 200, so the avatar does not simply run out
    // of track at 110. An ASSERT in a helper leaves just the helper, so callers go on to check the
    // outcome themselves.
    StopGeneration(w);
    PlacePlain(w, 0, 80, 100);
    PlacePiece(w, 13, 0, 110);
    PlacePlain(w, 0, 120, 200);
    Settle(w);
    StartRun(w, 30);
    w.TakeSounds();
    ASSERT_TRUE(w.RunUntil([&] { return w.Control()->isEnd; }, 10));
}

TEST(RunScene, ASawEndsTheRunWithTheBestScoreItsLabelsAndASave) {
    // Both sides of the comparison are covered: the run's score beats 3 but stays far under 999,
    // so one pass replaces the best score and the other keeps it.
    for (int best : {3, 999}) {
        SCOPED_TRACE("best score before: " + std::to_string(best));
        RunWorld w;
        w.Keeper()->bestScore = best;
        DieOnASaw(w);
        const game::control* run = w.Control();
        const int score = run->Score;
        EXPECT_GT(score, 3);
        EXPECT_NEAR(Z(w), 110, 2) << "the saw's piece";
        const int newBest = std::max(best, score);
        EXPECT_EQ(w.Keeper()->bestScore, newBest);
        EXPECT_EQ(Saved(w).bestScore, newBest);
        EXPECT_EQ(Text(w, "highScore"), std::to_string(score) + " / " + std::to_string(newBest));
        EXPECT_EQ(Text(w, "coinGet"), "+0 coins");
        EXPECT_EQ(Label(w, "coinGet")->align, host::ui::Align::Center);
        EXPECT_EQ(Text(w, "Score"), std::to_string(score)) << "the score stays on screen";
        EXPECT_FALSE(w.Avatar()->activeSelf());
        EXPECT_EQ(w.rt().FindWithTag("reward1"), nullptr) << "no advert ready: the reward buttons are hidden";
        EXPECT_EQ(w.rt().FindWithTag("reward2"), nullptr);
        EXPECT_TRUE(CanvasBool(w, "StartCanvas", "isEnd"));
        EXPECT_FALSE(CanvasBool(w, "StartCanvas", "isStart"));
        EXPECT_EQ(Count(w.TakeSounds(), "lose"), 1);
        EXPECT_EQ(CountObjects(w, run->deathParticle->name()), 1);
        // A beaten best goes to the leaderboard, which answers that nobody is signed in.
        const bool posted = std::count(w.log().begin(), w.log().end(), "Cannot show leaderboard: not authenticated") > 0;
        // With 3 as the old best the log line must be there, and with 999 it must not.
        EXPECT_EQ(posted, score > best);
    }
}

TEST(RunScene, ATapAfterTheGameOverReloadsTheScene05sAfterTheFirst) {
    RunWorld w;
    StartRun(w, 30);
    // Ends the run directly, so the test needs no laid track and no saw.
    w.Control()->GameOver();
    // The reference turns false when the reload destroys the old controller, which makes it the
    // test's sign that the scene has changed. A plain pointer could not be tested after that.
    host::Ref<game::control> ended = w.Control();
    w.TakeSounds();
    w.Tap();
    w.Frames(1);
    const double first = host::Time::time;
    EXPECT_TRUE(CanvasBool(w, "StartCanvas", "restarttrigger"));
    EXPECT_EQ(Count(w.TakeSounds(), "lose2"), 1);
    w.Seconds(0.2);
    // If this later tap set the time, the reload would come at about 0.7 s. The two waits below
    // end at about 0.65 s, so such a delay would fail the test.
    w.Tap();  // taps while ended each restart; the first one's reload wins
    w.RunUntil([&] { return host::Time::time >= first + 0.45; }, 1);
    EXPECT_TRUE(ended) << "reloaded too early";
    w.RunUntil([&] { return !ended; }, 0.2);
    EXPECT_FALSE(ended) << "not reloaded 0.5 s after the first tap";
    // The allowance is one and a half frames, 0.025 s at 60 fps, because the reload can only be
    // seen after a whole frame.
    EXPECT_NEAR(host::Time::time, first + 0.5, 1.5 / w.fps());

    // The old controller is gone, so everything from here on is looked up again.
    game::control* fresh = w.Control();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isStart);
    EXPECT_FALSE(fresh->isEnd);
    EXPECT_EQ(Text(w, "tap"), "tap!");
    EXPECT_EQ(Text(w, "highScore"), "");
    EXPECT_EQ(Text(w, "coinGet"), "");
    EXPECT_EQ(Label(w, "coinGet")->align, host::ui::Align::Left);
    EXPECT_NE(w.rt().FindWithTag("reward1"), nullptr);
    EXPECT_NE(w.rt().FindWithTag("reward2"), nullptr);
    // The canvas outlives the reload, so its animator flags would carry over from the ended run if
    // nothing cleared them.
    EXPECT_FALSE(CanvasBool(w, "StartCanvas", "restarttrigger"));
    EXPECT_FALSE(CanvasBool(w, "StartCanvas", "isEnd"));
    EXPECT_FALSE(CanvasBool(w, "CanvasPanel", "isStart"));
    EXPECT_EQ(CountObjects(w, "StartCanvas"), 1) << "the persistent canvas stays the only one";
    ASSERT_TRUE(w.RunUntil([&] { return w.Player() && w.Player()->normalTouch; }, 3));
    StartRun(w, 30);
    EXPECT_TRUE(w.Control()->isStart) << "the next run starts";
}

TEST(RunScene, WithAnAdvertReadyTheOfferShowsAndAWatchedVideoGrantsTheRunsCoinsAgain) {
    RunWorld w({.adverts = true});
    StartRun(w, 30);
    // The video has to be loaded before GameOver, which decides there whether to make the offer.
    w.Seconds(2);  // the stand-in's video has loaded
    game::control* run = w.Control();
    ASSERT_EQ(run->currentGameCoin, 0);
    run->GameOver();
    EXPECT_EQ(run->currentGameCoin, 1) << "a run without coins is offered one";
    EXPECT_EQ(Text(w, "coinGet"), "   get extra 1 coins");
    EXPECT_EQ(Label(w, "coinGet")->align, host::ui::Align::Left) << "the alignment stays";
    EXPECT_TRUE(run->rewardShow);
    GameObject* button = w.rt().FindWithTag("reward1");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(w.rt().FindWithTag("reward2"), nullptr);
    w.Frames(1);
    EXPECT_EQ(button->GetComponent<host::ui::Image>()->color, run->rewardButtonColor[0]) << "white turns at once";
    w.Seconds(0.5);
    EXPECT_EQ(run->rewardButtonColorStage, 0) << "fading back towards the first colour after reaching the second";

    const int coins = w.Keeper()->coinNo;
    w.TakeSounds();
    // Press and release on the same object make up one click on the button.
    w.input().Press(button);
    w.input().Release(button);
    w.Seconds(6);  // the video plays to its end, and the reward comes back through the profile keeper
    // The grant equals currentGameCoin, which GameOver had raised from 0 to 1.
    EXPECT_EQ(w.Keeper()->coinNo, coins + 1);
    EXPECT_EQ(Text(w, "coinGet"), "Rewarded 1 coins");
    EXPECT_EQ(Label(w, "coinGet")->align, host::ui::Align::Center);
    EXPECT_EQ(w.rt().FindWithTag("reward1"), nullptr);
    EXPECT_EQ(Count(w.TakeSounds(), "coinmany"), 1);
    EXPECT_EQ(CountObjects(w, run->coinGetParticle->name()), 1);
}

// ---------------------------------------------------------------- levels and the sky

// Puts the avatar at z (at the walking height unless told) for one physics step.
void Visit(RunWorld& w, float z, float y = 4.5f) {
    // Keeps x and moves just y and z. Clearing the velocity stops an earlier fall or jump from
    // carrying the avatar off the chosen height before the step reads it.
    GameObject* a = w.Avatar();
    a->transform().SetPosition(Vec3(a->transform().position().x, y, z));
    a->GetComponent<host::Rigidbody>()->SetVelocity(Vec3(0));
    w.Step();
}

TEST(RunScene, LevelsRiseAt1000_2000_4000And6000WithTheirSkinsAndTemplates) {
    RunWorld w;
    StartRun(w, 30);
    game::control* run = w.Control();
    Visit(w, 1001, 3.0f);
    EXPECT_EQ(run->level, 0) << "a band counts only at height 3.5 or more";
    int expected = 0;
    // Each visit raises the level by one up to 4, so the last one, at 8000, shows that the level
    // stays there.
    for (float z : {1001.0f, 2001.0f, 4001.0f, 6001.0f, 8000.0f}) {
        SCOPED_TRACE("z " + std::to_string(z));
        Visit(w, z);
        expected = std::min(expected + 1, 4);
        EXPECT_EQ(run->level, expected);
        EXPECT_TRUE(run->cameraColorChange);
        // Each level owns 15 ground templates and 6 scenery templates in the flat lists. At level
        // 2 the selections must therefore point at GroundAll[30] and MiscellaneousAll[17].
        EXPECT_EQ(run->GroundSel[0].get(), run->GroundAll[static_cast<std::size_t>(15 * expected)].get());
        EXPECT_EQ(run->MiscellaneousSel[5].get(), run->MiscellaneousAll[static_cast<std::size_t>(6 * expected + 5)].get());
    }
    const game::GameDataObj* keeper = w.Keeper();
    // Five visits but four entries: the visit that leaves the level at 4 queues no further skin.
    ASSERT_EQ(keeper->PendingUnlockNo, 4);
    EXPECT_EQ(keeper->PendingUnlock, (std::vector<std::int32_t>{18, 19, 20, 21}))
        << "Pyramid, Building, Hades' envoy, Photon";
}

TEST(RunScene, TheBackgroundFadesToTheLevelColourAndStops) {
    RunWorld w;
    const host::Camera* cam = w.Control()->cameraScript.get();
    ASSERT_NE(cam, nullptr);
    const host::Color start = cam->background;
    StartRun(w, 30);
    w.Seconds(1);
    EXPECT_EQ(cam->background, start) << "level 0 keeps the scene's background";
    Visit(w, 1001);
    game::control* run = w.Control();
    ASSERT_EQ(run->level, 1);
    // Half a second in, the colour must have left its start while the fade is still under way,
    // which rules out a jump straight to the target.
    w.Frames(30);
    EXPECT_FALSE(host::Approximately(cam->background, start));
    EXPECT_TRUE(run->cameraColorChange);
    ASSERT_TRUE(w.RunUntil([&] { return !run->cameraColorChange; }, 30));
    EXPECT_TRUE(host::Approximately(cam->background, game::control::kLevelColor[1]));
}

TEST(RunScene, TheRainbowSkinCyclesTheBackgroundThroughItsSevenColours) {
    RunWorld w;
    game::GameDataObj* keeper = w.Keeper();
    keeper->characterSelected = 13;
    ASSERT_EQ(keeper->skinname[13], "Rainbow");
    game::control* run = w.Control();
    // Begins with the stage in force now, so that the first change can be compared with it.
    std::vector<int> stages{run->rainbowColorStage};
    w.RunUntil(
        [&] {
            if (run->rainbowColorStage != stages.back()) {
                // When the stage moves on, the background must match the colour of the stage just
                // left, since that was the target of the fade.
                const auto reached = run->rainbowColor[static_cast<std::size_t>(stages.back())];
                EXPECT_TRUE(host::Approximately(run->cameraScript->background, reached));
                stages.push_back(run->rainbowColorStage);
            }
            // Ten entries mean nine changes, more than one full round of seven, so the wrap from
            // stage 6 to 0 is checked too.
            return stages.size() > 9;
        },
        20);
    ASSERT_GT(stages.size(), 9u);
    for (std::size_t i = 1; i < stages.size(); ++i) EXPECT_EQ(stages[i], (stages[i - 1] + 1) % 7);
}

// ---------------------------------------------------------------- the mended faults

// Notes the score at every physics step, after the run controller's own step.
struct ScoreProbe : host::Behaviour {
    std::vector<std::pair<std::int64_t, int>> scores;
    void FixedUpdate() override {
        scores.emplace_back(host::Time::fixedStepCount, gameObject()->GetComponent<game::control>()->Score);
    }
};

TEST(RunFaults, TwoTapsBeforeOnePhysicsStepActOneStepApart) {
    // At 120 fps a frame lasts about 0.0083 s against a step of 0.02 s, so there are frames
    // between steps in which two taps could pile up.
    RunWorld w({.fps = 120});
    StartRun(w, 30);
    w.Seconds(0.2);
    ASSERT_TRUE(w.Player()->normalTouch);
    // The probe sits on the controller's own object and starts empty, so its first entry belongs
    // to the first step after the taps.
    auto* probe = w.Control()->gameObject()->AddComponent<ScoreProbe>();
    w.TakeSounds();
    const std::int64_t before = host::Time::fixedStepCount;
    w.Tap();
    w.Tap();  // both reach the game before the next physics step
    w.Frames(1);
    EXPECT_EQ(w.Control()->Score, 1) << "one tap acted in this gap between steps";
    float top = 0;
    // The condition never holds on purpose: it runs 12 frames and samples the upward speed after
    // each to find the peak.
    w.RunUntil(
        [&] {
            top = std::max(top, w.Avatar()->GetComponent<host::Rigidbody>()->velocity().y);
            return false;
        },
        0.1);
    // The later tap acted in the next gap: by then the first jump's step has lifted the avatar off the ground,
    // so it did nothing (a tap in the air), and never added its force to the first one's.
    ASSERT_FALSE(probe->scores.empty());
    EXPECT_EQ(probe->scores.front(), std::make_pair(before + 1, 1));
    EXPECT_EQ(Count(w.TakeSounds(), "jump"), 1);
    // The bound is about 27.0 plus a small margin. Two forces added up in one step would come to
    // about twice that.
    EXPECT_LT(top, 1300 * 0.02f / 0.963f + 0.01f) << "never more than one jump's force in a step";
}

TEST(RunFaults, TwoTapsBeforeOnePhysicsStepNudgeATurnOnce) {
    RunWorld w;
    StopGeneration(w);
    PlacePlain(w, 0, 80, 100);
    PlacePiece(w, 1, 0, 110);
    // The track goes on at x -10 because a left turn piece shifts the lane by 10 for the pieces
    // after it.
    PlacePlain(w, -10, 120, 200);
    Settle(w);
    StartRun(w, 30);
    // The taps must come while the avatar touches the turn piece, since the same tap on plain
    // ground is a jump.
    ASSERT_TRUE(w.RunUntil([&] { return Z(w) >= 108 && w.Player()->leftTouch; }, 10));
    w.Tap();
    w.Tap();
    w.Frames(1);
    // One nudge puts x near -4, and the range leaves room for a little travel to the left in the
    // same frame. Two nudges would put it near -8.
    EXPECT_GT(w.Avatar()->transform().position().x, -5.3f) << "nudged 4 to the left once, not twice";
    EXPECT_LT(w.Avatar()->transform().position().x, -3.9f);
    EXPECT_TRUE(w.Player()->left);
}

TEST(RunFaults, AGameOverActsOncePerRun) {
    RunWorld w;
    StartRun(w, 30);
    w.Seconds(0.5);
    game::control* run = w.Control();
    w.TakeSounds();
    run->GameOver();
    const std::string label = Text(w, "highScore");
    // A changed score makes a repeated game over visible: if the second call acted, the label
    // would show a score 5 higher.
    run->Score += 5;  // a second saw in the same step
    run->GameOver();
    EXPECT_EQ(Text(w, "highScore"), label);
    EXPECT_EQ(Count(w.TakeSounds(), "lose"), 1);
    w.Frames(1);
    EXPECT_EQ(CountObjects(w, run->deathParticle->name()), 1);
}

// ---------------------------------------------------------------- the driver's view, frame rates

TEST(RunSnapshot, ReportsTheRunTheAvatarAndObjectCounts) {
    RunWorld w;
    StartRun(w, 30);
    w.Seconds(0.5);
    const auto j = content::RunSnapshot(w.rt());
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["isStart"], true);
    EXPECT_EQ(j["isEnd"], false);
    EXPECT_EQ(j["level"], 0);
    EXPECT_EQ(j["Score"], w.Control()->Score);
    // No frame runs between the snapshot and these reads, so both describe the same moment.
    EXPECT_NEAR(j["avatar"]["z"].get<float>(), Z(w), 1e-4);
    EXPECT_NEAR(j["avatar"]["yaw"].get<float>(), 90, 1e-3);
    EXPECT_EQ(j["contact"]["normalTouch"], w.Player()->normalTouch);
    EXPECT_EQ(j["travel"]["left"], false);
    for (const char* key : {"speed", "coinStep", "currentGameCoin", "length", "width"}) EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["background"].size(), 4u);
    EXPECT_GE(j["groundPieces"].get<int>(), 11) << "the scene's own ground at least";
    EXPECT_EQ(j["objects"].get<std::size_t>(), w.rt().objectCount());

    // A runtime with no scene has no run to report, and the snapshot is then null instead of an
    // object with default values.
    host::Runtime empty;
    EXPECT_TRUE(content::RunSnapshot(empty).is_null());
}

// Records the avatar's height and jump flag at every physics step.
struct StepProbe : host::Behaviour {
    // The two lists grow together, so the same index means the same physics step in both.
    // Recording per step and not per frame keeps the samples comparable: at 30 fps one frame can
    // hold two steps, and the top of the jump could fall between frames.
    std::vector<float> y;
    std::vector<bool> jumping;
    void FixedUpdate() override {
        y.push_back(transform().position().y);
        jumping.push_back(gameObject()->GetComponent<game::player>()->isJump);
    }
};

TEST(RunFrameRates, AJumpFliesTheSameAt30_60And120FramesASecond) {
    struct Flight {
        int steps = 0;
        float apex = 0;
    };
    std::vector<Flight> flights;
    for (double fps : {30.0, 60.0, 120.0}) {
        SCOPED_TRACE("fps " + std::to_string(fps));
        RunWorld w({.fps = fps});
        LayPlainTrack(w);
        StartRun(w, 30);
        auto* probe = w.Avatar()->AddComponent<StepProbe>();
        // The jump has to start past z 80, because a landing before that leaves isJump set and the
        // flight would seem to have no end.
        ASSERT_TRUE(w.RunUntil([&] { return Z(w) > 100; }, 5));
        w.Tap();
        ASSERT_TRUE(w.RunUntil([&] { return w.Player()->isJump; }, 1));
        ASSERT_TRUE(w.RunUntil([&] { return !w.Player()->isJump; }, 2));
        Flight f;
        // The first step with the flag set marks the take-off. The tap that started the run does
        // not jump, so no earlier flight can be picked up.
        const std::size_t from = static_cast<std::size_t>(std::find(probe->jumping.begin(), probe->jumping.end(), true) -
                                                          probe->jumping.begin());
        // Stops at the first step with the flag clear, so steps counts this one flight and apex is
        // its highest recorded point.
        for (std::size_t i = from; i < probe->jumping.size() && probe->jumping[i]; ++i) {
            ++f.steps;
            f.apex = std::max(f.apex, probe->y[i]);
        }
        flights.push_back(f);
    }
    // All flights are held against the one at 30 fps. The step counts must match exactly, as the
    // physics advances in fixed steps whatever the frame rate.
    for (const Flight& f : flights) {
        EXPECT_EQ(f.steps, flights[0].steps);
        EXPECT_NEAR(f.apex, flights[0].apex, 1e-3);
    }
    // 18 steps of 0.02 s make 0.36 s. With the walking height at 4.5, a rise of 2.2 puts the apex
    // near 6.7.
    EXPECT_NEAR(flights[0].steps * 0.02f, 0.36f, 0.04f) << "about 0.36 s in the air";
    EXPECT_NEAR(flights[0].apex - 4.5f, 2.2f, 0.15f) << "about 2.2 above the surface";
}

}  // namespace
}  // namespace runtest
