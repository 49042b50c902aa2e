// The autoplay bot on the real scene: it starts a run and takes it past z 6000 (level 4, full speed) with the
// player's taps, at 30, 60 and 120 frames a second, while the run's objects stay bounded; without its taps the
// same seeds die early; at a game over it stops, or in the demo taps again 2 s later. A few seeds here; the
// benchmark bench/run plays all 20 at each frame rate and prints the figures.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/run/run.hpp"
#include "run/control.hpp"
#include "run/player.hpp"
#include "run_fixture.hpp"

namespace runtest {
namespace {

float Z(RunWorld& w) { return w.Avatar()->transform().position().z; }

struct AutoplayRun : ::testing::TestWithParam<std::tuple<std::uint64_t, double>> {};

TEST_P(AutoplayRun, ReachesLevel4AtFullSpeedWithBoundedObjects) {
    RunWorld w({.seed = std::get<0>(GetParam()), .fps = std::get<1>(GetParam())});
    const std::size_t sceneObjects = w.rt().objectCount();
    ASSERT_TRUE(content::SetRunAutoplay(w.rt(), true));
    std::size_t most = 0;
    const bool far = w.RunUntil(
        [&] {
            most = std::max(most, w.rt().objectCount());
            return w.Control()->isEnd || (w.Avatar() && Z(w) > 6100);
        },
        200);
    ASSERT_TRUE(far);
    const game::control* run = w.Control();
    EXPECT_FALSE(run->isEnd) << "died at z " << Z(w);
    EXPECT_EQ(run->level, 4);
    EXPECT_GE(w.Player()->speed, 60);
    EXPECT_GT(run->currentGameCoin, 0) << "its jumps' landings dropped coins";
    // Pieces, decorations and effects are removed as the run goes: the count stays within a few hundred.
    EXPECT_LT(most, sceneObjects + 700) << "objects pile up";
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayRun,
                         ::testing::Values(std::make_tuple(1u, 60.0), std::make_tuple(2u, 60.0),
                                           std::make_tuple(3u, 60.0), std::make_tuple(4u, 30.0),
                                           std::make_tuple(5u, 120.0)),
                         [](const auto& info) {
                             return "Seed" + std::to_string(std::get<0>(info.param)) + "At" +
                                    std::to_string(static_cast<int>(std::get<1>(info.param))) + "fps";
                         });

// (Of the benchmark's 20 seeds, seed 4 alone meets no obstacle before z 300 and dies at 306.)
TEST(Autoplay, WithoutItsTapsTheSameSeedsDieBeforeZ300) {
    for (std::uint64_t seed : {1u, 2u, 3u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RunWorld w({.seed = seed});
        content::SetRunAutoplay(w.rt(), true);
        ASSERT_TRUE(w.RunUntil([&] { return w.Control()->isStart; }, 2)) << "the bot starts the run";
        content::SetRunAutoplay(w.rt(), false);
        ASSERT_TRUE(w.RunUntil([&] { return w.Control()->isEnd; }, 20));
        EXPECT_LT(Z(w), 300);
    }
}

TEST(Autoplay, StopsAtAGameOverOrInTheDemoPlaysAgain2sLater) {
    RunWorld w({.seed = 6});
    content::SetRunAutoplay(w.rt(), true);
    w.Seconds(3);
    host::Ref<game::control> first = w.Control();
    first->GameOver();
    w.Seconds(3);
    EXPECT_TRUE(first) << "the script decides what comes after a game over";

    content::SetRunAutoplay(w.rt(), true, true);
    w.Seconds(1.9);
    EXPECT_TRUE(first);
    ASSERT_TRUE(w.RunUntil([&] { return !first; }, 1)) << "a tap 2 s after the game over, a reload 0.5 s later";
    ASSERT_TRUE(w.RunUntil([&] { return w.Control() && w.Control()->isStart; }, 3)) << "and a new run";
}

}  // namespace
}  // namespace runtest
