// Roadside scenery on the real run, played by the autoplay bot through every world to full speed: at every
// frame no copy stands on a live ground box or where the avatar runs, at most 16 are alive, copies behind the
// avatar are gone, and the scenery changes nothing of the track the game's generator lays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "content/art/roadside.hpp"
#include "content/run/run.hpp"
#include "run/control.hpp"
#include "run_fixture.hpp"

namespace runtest {
namespace {

using content::art::Roadside;

Roadside* Scenery(RunWorld& w) {
    host::GameObject* o = w.rt().Find("roadside");
    return o ? o->GetComponent<Roadside>() : nullptr;
}

float Z(RunWorld& w) { return w.Avatar()->transform().position().z; }

struct Pieces {
    std::set<std::tuple<std::string, int, int>> seen;  // tag, x, z of every track piece laid
    void Note(const host::Runtime& rt) {
        for (const host::GameObject* r : rt.roots())
            if (r->name().rfind("ground", 0) == 0)
                seen.emplace(r->tag(), static_cast<int>(std::lround(r->transform().position().x)),
                             static_cast<int>(std::lround(r->transform().position().z)));
    }
};

class RoadsideRun : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(RoadsideRun, FramesTheTrackNeverOnItAndStaysBounded) {
    RunWorld w({.seed = GetParam()});
    Roadside* scenery = Scenery(w);
    ASSERT_NE(scenery, nullptr);
    ASSERT_TRUE(content::SetRunAutoplay(w.rt(), true));
    std::set<std::pair<int, int>> placed;  // by position
    std::set<int> levels;
    int most = 0, framesWithScenery = 0, frames = 0;
    const bool far = w.RunUntil(
        [&] {
            ++frames;
            const auto& items = scenery->items();
            most = std::max(most, static_cast<int>(items.size()));
            if (!items.empty()) ++framesWithScenery;
            const auto ground = Roadside::GroundFootprints(w.rt());
            const host::Vec3 a = w.Avatar()->transform().position();
            for (const auto& i : items) {
                placed.emplace(static_cast<int>(i.at.x * 10), static_cast<int>(i.at.z * 10));
                const std::string where = "copy at " + std::to_string(i.at.x) + ", " + std::to_string(i.at.z) +
                                          " with the avatar at " + std::to_string(a.x) + ", " + std::to_string(a.z);
                EXPECT_GE(Roadside::Distance(ground, i.at.x, i.at.z), i.radius + 1.0f) << where;
                EXPECT_GE(std::hypot(i.at.x - a.x, i.at.z - a.z), i.radius + 2.0f) << "on the avatar's path: " << where;
                EXPECT_GE(i.at.z + i.radius, a.z - Roadside::kBehind - 1.5f) << "left behind: " << where;
                EXPECT_LE(i.object->transform().position().y, 3.5f + 1e-3f) << "above the walking surface";
                EXPECT_LT(i.at.z - a.z, 120) << "beyond where the fog starts";
            }
            levels.insert(w.Control()->level);
            return w.Control()->isEnd || Z(w) > 6100;
        },
        200);
    ASSERT_TRUE(far);
    EXPECT_FALSE(w.Control()->isEnd);
    EXPECT_LE(most, Roadside::kMaxAlive);
    EXPECT_GT(placed.size(), 300u) << "placed along the whole run, and removed to make room";
    EXPECT_EQ(levels.size(), 5u);
    EXPECT_GT(framesWithScenery, frames * 95 / 100) << "the track is framed nearly all the time";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoadsideRun, ::testing::Values(1u, 2u, 7u));

// Its choices come from hashes of piece positions: with or without it, a seed lays the same track.
TEST(Roadside, LeavesTheTrackAndTheBotsRunUnchanged) {
    Pieces with, without;
    float zWith = 0, zWithout = 0;
    for (bool keep : {true, false}) {
        RunWorld w({.seed = 4});
        if (!keep) w.rt().DestroyImmediate(w.rt().Find("roadside"));
        ASSERT_EQ(Scenery(w) != nullptr, keep);
        content::SetRunAutoplay(w.rt(), true);
        Pieces& p = keep ? with : without;
        w.RunUntil(
            [&] {
                p.Note(w.rt());
                return w.Control()->isEnd || Z(w) > 2500;
            },
            80);
        (keep ? zWith : zWithout) = Z(w);
    }
    EXPECT_GT(with.seen.size(), 200u);
    EXPECT_EQ(with.seen, without.seen);
    EXPECT_FLOAT_EQ(zWith, zWithout);
}

}  // namespace
}  // namespace runtest
