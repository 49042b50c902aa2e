// The track generator's rules, checked on the pieces that seeded runs actually place (autoplay keeps the run
// going past z 2500, so every family shows up), and the ground pieces' own behaviour: decoration, rise,
// spring-back and removal behind the avatar.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/run/run.hpp"
#include "host/api.hpp"
#include "run/control.hpp"
#include "run/ground_script.hpp"
#include "run/player.hpp"
#include "run_fixture.hpp"

namespace runtest {
namespace {

using host::GameObject;

struct Placement {
    int index = -1;  // template index in its level
    int level = -1;  // level of the template
    std::string tag;
    float x = 0, z = 0;
    float avatarZ = 0;  // where the avatar was when the piece was placed
    int runLevel = 0;
    int width = 0;  // control.width after the piece was placed
};

// "ground<level>_<index>", the ground templates' names, which their copies keep.
bool ParseName(const std::string& name, int& level, int& index) {
    return std::sscanf(name.c_str(), "ground%d_%d", &level, &index) == 2;
}

struct Track {
    std::vector<Placement> main;  // in placement order
    std::vector<Placement> sides;
    bool ended = false;
};

// Plays a seeded run with autoplay until the avatar passes `untilZ`, noting every piece as it is placed.
Track Record(std::uint64_t seed, float untilZ) {
    RunWorld w({.seed = seed});
    content::SetRunAutoplay(w.rt(), true);
    Track track;
    std::map<std::uint64_t, bool> seen;
    for (GameObject* o : w.rt().LiveObjects())
        if (o->GetComponent<game::groundScript>()) seen[o->serial()] = true;  // the scene's own ground
    w.RunUntil(
        [&] {
            game::control* run = w.Control();
            if (run->isEnd) {
                track.ended = true;
                return true;
            }
            const float z = w.Avatar()->transform().position().z;
            for (GameObject* o : w.rt().LiveObjects()) {
                if (seen.count(o->serial()) || !o->GetComponent<game::groundScript>()) continue;
                seen[o->serial()] = true;
                Placement p;
                ParseName(o->name(), p.level, p.index);
                p.tag = o->tag();
                p.x = o->transform().position().x;
                p.z = o->transform().position().z;
                p.avatarZ = z;
                p.runLevel = run->level;
                p.width = run->width;
                (p.tag == "extraground" ? track.sides : track.main).push_back(p);
            }
            return z > untilZ;
        },
        200);
    return track;
}

class GeneratorRules : public ::testing::TestWithParam<std::uint64_t> {
protected:
    static void SetUpTestSuite() {
        for (std::uint64_t seed : {3u, 8u, 21u}) tracks()[seed] = Record(seed, 2700);
    }
    static std::map<std::uint64_t, Track>& tracks() {
        static std::map<std::uint64_t, Track> t;
        return t;
    }
    const Track& track() { return tracks()[GetParam()]; }
};

TEST_P(GeneratorRules, FamiliesWaitForTheirDistanceAndLevel) {
    const Track& t = track();
    ASSERT_FALSE(t.ended) << "the seed's run ended before z 2700";
    ASSERT_GT(t.main.size(), 250u);
    std::map<int, int> counts;
    for (const Placement& p : t.main) {
        SCOPED_TRACE("piece at z " + std::to_string(p.z));
        ++counts[p.index];
        EXPECT_EQ(p.level, p.runLevel) << "the templates are the current level's";
        if (p.index == 1 || p.index == 2) { EXPECT_GT(p.avatarZ, 100); }
        if (p.index == 5) { EXPECT_GT(p.avatarZ, 300); }
        if (p.index == 13) { EXPECT_GT(p.avatarZ, 500); }
        if (p.index == 14) {
            EXPECT_GT(p.avatarZ, 2300);
            EXPECT_GE(p.runLevel, 2);
        }
    }
    for (int index : {0, 1, 2, 3, 5, 13}) EXPECT_GT(counts[index], 0) << "template " << index << " never placed";
    EXPECT_EQ(counts[4], 0) << "the side piece only ever stands beside the track";
}

TEST_P(GeneratorRules, PiecesFollowEachOtherByTheRules) {
    const Track& t = track();
    int lastJump = -100;
    bool firstFork = true;
    for (std::size_t i = 1; i < t.main.size(); ++i) {
        const Placement& prev = t.main[i - 1];
        const Placement& p = t.main[i];
        SCOPED_TRACE("piece " + std::to_string(p.index) + " at z " + std::to_string(p.z) + " after " +
                     std::to_string(prev.index));
        EXPECT_FLOAT_EQ(p.z, prev.z + 10);
        // The lane: turns shift it by 10 after the turn piece itself, the right branch by 20 after its end.
        const float shift = prev.index == 1 ? -10 : prev.index == 2 ? 10 : prev.index == 12 ? 20 : 0;
        EXPECT_FLOAT_EQ(p.x, prev.x + shift);
        // Turns and jump pieces (and the saw pieces, whose roots are tagged "jumpground") are followed by plain ground.
        if (prev.index == 1 || prev.index == 2 || prev.index == 3 || prev.index == 13 || prev.index == 14) {
            EXPECT_EQ(p.index, 0);
        }
        // A fork runs to its end; the first one takes the left branch.
        if (prev.index == 5) { EXPECT_EQ(p.index, 6); }
        if (prev.index == 6) {
            if (firstFork) { EXPECT_EQ(p.index, 7); }
            EXPECT_TRUE(p.index == 7 || p.index == 10);
            firstFork = false;
        }
        if (prev.index == 7) { EXPECT_EQ(p.index, 8); }
        if (prev.index == 8) { EXPECT_EQ(p.index, 9); }
        if (prev.index == 10) { EXPECT_EQ(p.index, 11); }
        if (prev.index == 11) { EXPECT_EQ(p.index, 12); }
        // Pieces tagged "jumpground" stand at least two others apart.
        if (p.tag == "jumpground") {
            EXPECT_GE(static_cast<int>(i) - lastJump, 3);
            lastJump = static_cast<int>(i);
        }
    }
}

TEST_P(GeneratorRules, SidePiecesStand35BesideOrdinaryPieces) {
    const Track& t = track();
    ASSERT_FALSE(t.sides.empty());
    for (const Placement& s : t.sides) {
        SCOPED_TRACE("side piece at z " + std::to_string(s.z));
        EXPECT_FLOAT_EQ(std::fabs(s.x - static_cast<float>(s.width)), 35);
        const Placement* beside = nullptr;
        for (const Placement& p : t.main)
            if (p.z == s.z) beside = &p;
        ASSERT_NE(beside, nullptr);
        EXPECT_TRUE(beside->tag == "normalground" || beside->tag == "jumpground" || beside->tag == "turnleft" ||
                    beside->tag == "turnright")
            << beside->tag;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratorRules, ::testing::Values(3u, 8u, 21u));

// ---------------------------------------------------------------- a ground piece's own behaviour

int CountChildrenNamed(const GameObject* piece, const std::string& name) {
    int n = 0;
    for (const host::Transform* t : piece->transform().children()) n += t->gameObject()->name() == name;
    return n;
}

TEST(GroundPiece, DecoratesItselfByItsTag) {
    RunWorld w;
    StopGeneration(w);
    const game::control* run = w.Control();
    const std::string grass = run->MiscellaneousSel[0]->name(), stone = run->MiscellaneousSel[1]->name();
    const std::string large = run->MiscellaneousSel[2]->name();
    std::vector<GameObject*> jumps, plains, forkEnds;
    for (int i = 0; i < 12; ++i) {
        jumps.push_back(PlacePiece(w, 3, 200, 100.0f + 10 * i));
        plains.push_back(PlacePiece(w, 0, 300, 100.0f + 10 * i));
        forkEnds.push_back(PlacePiece(w, i % 2 ? 9 : 12, 400, 100.0f + 10 * i));
    }
    w.Frames(1);
    for (GameObject* j : jumps) EXPECT_EQ(CountChildrenNamed(j, grass), 0) << "a jump piece stays bare";
    int stones = 0;
    for (GameObject* p : plains) {
        EXPECT_GE(CountChildrenNamed(p, grass), 1);
        for (const host::Transform* t : p->transform().children()) {
            if (t->gameObject()->name() != stone) continue;
            ++stones;
            EXPECT_FLOAT_EQ(std::fabs(t->position().x - p->transform().position().x), 4) << "stones sit 4 off centre";
        }
    }
    EXPECT_GT(stones, 0);
    for (GameObject* f : forkEnds) {
        // The large scenery object stands high on the lane the branch does not take.
        const host::Vec3 at = f->transform().position();
        const float lane = f->CompareTag("cg5l") ? 20 : 0;
        int parts = 0;
        for (const host::Transform* t : f->transform().children()) {
            if (t->position().y - at.y < 10) continue;
            ++parts;
            EXPECT_NEAR(t->position().x - at.x, lane, 2.01f);
        }
        EXPECT_GE(parts, 1) << f->tag();
    }
    for (GameObject* o : w.rt().LiveObjects()) EXPECT_NE(o->name(), large) << "an emptied scenery copy stayed";
}

TEST(GroundPiece, RisesSpringsBackAndGoesOnceMoreThan100Behind) {
    RunWorld w;
    StopGeneration(w);
    host::Ref<GameObject> piece = PlacePiece(w, 0, 500, 200);
    w.Frames(1);  // its start notes the spawn point
    const float y0 = piece->transform().position().y;
    const std::int64_t steps = host::Time::fixedStepCount;
    w.Frames(3);
    const int n = static_cast<int>(host::Time::fixedStepCount - steps);
    ASSERT_GT(n, 0);
    EXPECT_NEAR(piece->transform().position().y, y0 * std::pow(0.9f, static_cast<float>(n)), 1e-4)
        << "it closes 10 % of the way to rest per 0.02 s step";
    w.Seconds(3);
    EXPECT_NEAR(piece->transform().position().y, 0, 1e-3);
    piece->transform().SetPosition(piece->transform().position() - host::Vec3(0, 1, 0));  // as a landing does
    w.Seconds(2);
    EXPECT_NEAR(piece->transform().position().y, 0, 1e-3) << "it springs back by itself";

    GameObject* avatar = w.Avatar();
    avatar->transform().SetPosition(host::Vec3(500, 4.5f, 300));
    w.Frames(2);
    EXPECT_TRUE(piece) << "exactly 100 behind the avatar it stays";
    avatar->transform().SetPosition(host::Vec3(500, 4.5f, 300.5f));
    w.Frames(2);
    EXPECT_FALSE(piece) << "further behind it is removed";
}

}  // namespace
}  // namespace runtest
