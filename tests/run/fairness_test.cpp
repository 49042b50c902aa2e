// How the run holds for a player at full speed: a jump that comes down on a turn piece, taps right after a
// landing or across a piece's edge, the drawn poses between physics steps, the camera after a turn's jump, and
// the two turn backs' room. Tracks are laid by hand and played through the player's own taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/run/run.hpp"
#include "host/physics/rigidbody.hpp"
#include "host/platform/prefs.hpp"
#include "host/ui/widgets.hpp"
#include "run/camera_follow.hpp"
#include "run/control.hpp"
#include "run/player.hpp"
#include "run_fixture.hpp"

namespace runtest {
namespace {

using host::GameObject;
using host::Vec3;

Vec3 At(RunWorld& w) { return w.Avatar()->transform().position(); }
int Count(const std::vector<std::string>& v, const char* what) {
    return static_cast<int>(std::count(v.begin(), v.end(), what));
}
// Runs frames until the avatar passes z (or the run ends).
bool RunTo(RunWorld& w, float z) {
    return w.RunUntil([&] { return w.Control()->isEnd || At(w).z >= z; }, 10) && !w.Control()->isEnd;
}

TEST(Fairness, AJumpThatComesDownOnATurnPieceEndsThereAndSinksNothingLater) {
    RunWorld w;
    StopGeneration(w);
    PlacePlain(w, 0, 80, 100);
    PlacePiece(w, 1, 0, 110);  // a left turn
    PlacePlain(w, -10, 120, 200);
    Settle(w);
    StartRun(w, 60);
    ASSERT_TRUE(RunTo(w, 88));
    w.Tap();  // 0.36 s of flight at 60: it comes down on the turn piece
    w.Step();
    ASSERT_TRUE(w.Player()->isJump);
    ASSERT_TRUE(w.RunUntil([&] { return w.Player()->leftTouch || w.Player()->backTouch; }, 1));
    EXPECT_FALSE(w.Player()->isJump) << "the turn piece ended the jump";
    w.TakeSounds();
    w.Tap();  // turn left
    ASSERT_TRUE(w.RunUntil([&] { return At(w).x <= -9.5f; }, 1));
    w.Tap();  // and back to forward
    w.Step();
    std::vector<float> restY;
    for (GameObject* o : w.rt().FindGameObjectsWithTag("normalground"))
        if (o->transform().position().x < -5) restY.push_back(o->transform().position().y);
    ASSERT_TRUE(RunTo(w, 160));
    EXPECT_EQ(Count(w.TakeSounds(), "ground"), 0) << "no landing while running on";
    std::vector<float> nowY;
    for (GameObject* o : w.rt().FindGameObjectsWithTag("normalground"))
        if (o->transform().position().x < -5) nowY.push_back(o->transform().position().y);
    ASSERT_EQ(restY.size(), nowY.size());
    for (std::size_t i = 0; i < restY.size(); ++i) EXPECT_NEAR(nowY[i], restY[i], 0.05f) << "piece " << i << " sank";
}

// A tap in each of the first gaps between physics steps after a landing jumps (the landing's sink used to take
// the ground away for 33-80 ms); a tap in the air still does nothing.
TEST(Fairness, ATapRightAfterALandingJumpsAndATapInTheAirDoesNot) {
    for (int gap = 0; gap <= 5; ++gap) {
        SCOPED_TRACE("gap " + std::to_string(gap));
        RunWorld w;
        StopGeneration(w);
        PlacePlain(w, 0, 80, 400);
        Settle(w);
        StartRun(w, 60);
        ASSERT_TRUE(RunTo(w, 100));
        w.Tap();
        w.Step();
        w.TakeSounds();
        w.Frames(6);  // up, off the ground
        w.Tap();
        w.Step();
        EXPECT_EQ(Count(w.TakeSounds(), "jump"), 0) << "a tap in the air";
        ASSERT_TRUE(w.RunUntil([&] { return Count(w.TakeSounds(), "ground") > 0; }, 1)) << "no landing";
        for (int i = 0; i < gap; ++i) w.Step();
        const int score = w.Control()->Score;
        w.Tap();
        w.Step();
        EXPECT_EQ(Count(w.TakeSounds(), "jump"), 1);
        EXPECT_GE(w.Control()->Score, score + 1);
    }
}

// Across the edges of plain pieces and onto a turn piece, a tap finds the avatar standing somewhere in every gap.
TEST(Fairness, EveryGapAcrossPieceEdgesHasAContactFlag) {
    RunWorld w;
    StopGeneration(w);
    PlacePlain(w, 0, 80, 140);
    PlacePiece(w, 2, 0, 150);
    Settle(w);
    StartRun(w, 60);
    int gaps = 0;
    while (At(w).z < 150 && !w.Control()->isEnd) {
        const game::player* p = w.Player();
        EXPECT_TRUE(p->normalTouch || p->leftTouch || p->rightTouch || p->backTouch) << "nothing at z " << At(w).z;
        w.Step();
        ++gaps;
    }
    EXPECT_GT(gaps, 40);
}

// At 144 frames a second the drawn avatar and camera move every frame, while the stepped pose moves 50 times a
// second; at a frame right after a step the drawn pose lies between the last two.
TEST(Fairness, DrawnPosesMoveEveryFrameBetweenSteps) {
    RunWorld w({.fps = 144});
    StopGeneration(w);
    PlacePlain(w, 0, 80, 400);
    Settle(w);
    StartRun(w, 60);
    GameObject* cam = w.Control()->MainCamera.get();
    ASSERT_NE(cam, nullptr);
    float lastDrawn = w.rt().DrawnPosition(*w.Avatar()).z, lastCam = w.rt().DrawnPosition(*cam).z;
    float lastStepped = At(w).z;
    int stills = 0, steppedStills = 0;
    for (int i = 0; i < 144; ++i) {
        w.Frames(1);
        const float drawn = w.rt().DrawnPosition(*w.Avatar()).z, camZ = w.rt().DrawnPosition(*cam).z;
        stills += drawn <= lastDrawn + 1e-4f || camZ <= lastCam + 1e-4f;
        steppedStills += At(w).z == lastStepped;
        EXPECT_LE(drawn, At(w).z + 1e-3f) << "drawn ahead of the stepped pose";
        EXPECT_GE(drawn, At(w).z - 60.0f * 0.02f - 1e-3f) << "drawn more than a step behind";
        lastDrawn = drawn, lastCam = camZ, lastStepped = At(w).z;
    }
    EXPECT_EQ(stills, 0);
    EXPECT_GT(steppedStills, 50) << "the stepped pose stands still in most frames at 144";
}

// A turn tap throws the avatar 4 or 6 sideways; the camera takes it up and glides after it.
TEST(Fairness, TheCameraGlidesAfterATurnsJumpSideways) {
    for (int index : {1, 2}) {
        SCOPED_TRACE(index == 1 ? "left" : "right");
        RunWorld w;
        StopGeneration(w);
        PlacePlain(w, 0, 80, 100);
        PlacePiece(w, index, 0, 110);
        Settle(w);
        StartRun(w, 60);
        GameObject* cam = w.Control()->MainCamera.get();
        ASSERT_TRUE(RunTo(w, 108));
        const float before = w.rt().DrawnPosition(*cam).x;
        w.Tap();
        w.Frames(1);
        const float jump = std::fabs(w.rt().DrawnPosition(*cam).x - before);
        EXPECT_LT(jump, 2.0f) << "the camera cut sideways";
        w.Seconds(0.5);
        const auto* follow = cam->GetComponent<game::cameraFollow>();
        ASSERT_NE(follow, nullptr);
        EXPECT_LT(std::fabs(follow->lag().x), 0.3f) << "and is back on its offset within 0.5 s";
        EXPECT_NEAR(cam->transform().position().x, At(w).x, 0.3f + std::fabs(follow->lag().x));
    }
}

// The turn tap's nudge (4 left, 6 right) leaves the same room to the far side of the turn-back square on both
// sides, so the turn back has the same time at any speed.
TEST(Fairness, BothTurnBacksLeaveTheSameRoom) {
    RunWorld w;
    auto farSide = [&](int index) {
        GameObject* root = w.Control()->GroundAll.at(static_cast<std::size_t>(index)).get();
        for (host::Transform* t : root->transform().children()) {
            if (!t->gameObject()->CompareTag("turnback")) continue;
            const auto* box = t->gameObject()->GetComponent<host::BoxCollider>();
            const float x = t->localPosition().x + box->center.x;
            return index == 1 ? -(x - box->size.x / 2) - 4 : x + box->size.x / 2 - 6;
        }
        return 0.0f;
    };
    EXPECT_FLOAT_EQ(farSide(1), farSide(2));
    EXPECT_GE(farSide(2), 11.0f);
}

}  // namespace
}  // namespace runtest

namespace runtest {
namespace {

std::string HintText(RunWorld& w) {
    host::GameObject* o = w.rt().Find("hint");
    const auto* t = o ? o->GetComponent<host::ui::Text>() : nullptr;
    return t ? t->text : "<no hint label>";
}

// The first turn shows "tap to turn" until the player turns; then it is kept as learnt and the next turn
// shows nothing. A gap ahead shows "tap to jump" until it is behind.
TEST(FirstRunHints, ShowUntilDoneOnceAndStayDone) {
    RunWorld w;
    host::platform::Prefs().SetInt("hintTurn", 0);
    host::platform::Prefs().SetInt("hintGap", 0);
    StopGeneration(w);
    PlacePlain(w, 0, 80, 100);
    PlacePiece(w, 1, 0, 110);
    PlacePlain(w, -10, 120, 130);
    PlacePiece(w, 3, -10, 140);  // a gap
    PlacePlain(w, -10, 150, 160);
    PlacePiece(w, 2, -10, 170);
    PlacePlain(w, 0, 180, 260);
    Settle(w);
    StartRun(w, 30);
    EXPECT_EQ(HintText(w), "");
    ASSERT_TRUE(w.RunUntil([&] { return w.Player()->leftTouch; }, 5));
    w.Frames(1);
    EXPECT_EQ(HintText(w), "tap to turn");
    ASSERT_TRUE(RunTo(w, 109));
    w.Tap();
    w.Frames(2);
    EXPECT_EQ(host::platform::Prefs().GetInt("hintTurn"), 1);
    ASSERT_TRUE(w.RunUntil([&] { return At(w).x <= -9.5f; }, 1));
    w.Tap();
    w.Frames(2);
    EXPECT_EQ(HintText(w), "tap to jump");
    ASSERT_TRUE(RunTo(w, 140 - 0.18f * 30));
    w.Tap();
    ASSERT_TRUE(RunTo(w, 150));
    w.Frames(1);
    EXPECT_EQ(host::platform::Prefs().GetInt("hintGap"), 1);
    ASSERT_TRUE(w.RunUntil([&] { return w.Player()->rightTouch; }, 5));
    w.Frames(1);
    EXPECT_EQ(HintText(w), "") << "the turn is learnt";
}

}  // namespace
}  // namespace runtest
