// The run's templates: what the game expects of every ground piece, decoration and avatar, and each ground
// family played on a track laid by hand at speeds 30 and 60: the right taps get the avatar across, no taps (or
// the wrong ones) end the run on it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/run/templates.hpp"
#include "host/anim/animator.hpp"
#include "host/physics/rigidbody.hpp"
#include "run/coin.hpp"
#include "run/control.hpp"
#include "run/ground_script.hpp"
#include "run/player.hpp"
#include "run_fixture.hpp"

namespace runtest {
namespace {

using host::GameObject;

// Walks the tree depth first, starting with the object itself, and appends to `out` without
// clearing it, so each caller passes an empty vector. The pointers still belong to the template.
void Colliders(const GameObject* o, std::vector<const host::Collider*>& out) {
    for (const auto& c : o->components())
        if (auto* col = dynamic_cast<const host::Collider*>(c.get())) out.push_back(col);
    for (const host::Transform* t : o->transform().children()) Colliders(t->gameObject(), out);
}

// Looks at descendants at any depth but not at `o` itself: an avatar root tagged "Player" needs
// its "body" tag on something below it.
bool HasTaggedDescendant(const GameObject* o, const std::string& tag) {
    for (const host::Transform* t : o->transform().children())
        if (t->gameObject()->CompareTag(tag) || HasTaggedDescendant(t->gameObject(), tag)) return true;
    return false;
}

TEST(RunTemplates, GroundPiecesCarryTheGeneratorsTagsAndTaggedSurfaces) {
    host::TemplateLibrary lib;
    const auto& t = content::run::Templates(lib);
    // Indexed by the piece's position within its level. Positions 3, 13 and 14 share "jumpground",
    // so the tag alone does not tell these three apart.
    const char* rootTags[15] = {"normalground", "turnleft", "turnright", "jumpground", "extraground",
                                "cg1",          "cg2",      "cg3l",      "cg4l",       "cg5l",
                                "cg3r",         "cg4r",     "cg5r",      "jumpground", "jumpground"};
    const std::set<std::string> surfaces = {"normalground", "turnleft", "turnright", "turnback"};
    for (int level = 0; level < 5; ++level) {
        for (int i = 0; i < 15; ++i) {
            SCOPED_TRACE("level " + std::to_string(level) + " template " + std::to_string(i));
            // Ground is one flat array, fifteen pieces per level: level 2, piece 3 is entry 33.
            const GameObject* root = t.ground[static_cast<std::size_t>(level * 15 + i)];
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->tag(), rootTags[i]);
            EXPECT_NE(root->GetComponent<game::groundScript>(), nullptr);
            std::vector<const host::Collider*> colliders;
            Colliders(root, colliders);
            int walkable = 0;
            for (const host::Collider* c : colliders) {
                const GameObject* o = c->gameObject();
                // Triggers may sit at any depth but must be saws. They are skipped before the
                // count, so a piece with only triggers has nothing walkable.
                if (c->isTrigger) {
                    EXPECT_EQ(o->tag(), "saw");
                    continue;
                }
                ++walkable;
                // The parent must be the root, so a solid collider on the root itself fails here
                // just as one nested deeper does.
                EXPECT_EQ(o->transform().parent(), &root->transform()) << o->name() << " is not a direct child";
                EXPECT_TRUE(surfaces.count(o->tag())) << o->name() << " is tagged " << o->tag();
            }
            // Compares two conditions, so it fails both when piece 4 gains a solid collider and
            // when another piece has none.
            EXPECT_EQ(walkable > 0, i != 4) << "only the side piece has nothing to stand on";
        }
        // Piece 14 is the one whose "is1" parameter LayHazard sets, so the sliding families below
        // depend on this animator.
        const auto* slider = t.ground[static_cast<std::size_t>(level * 15 + 14)]->GetComponent<host::anim::Animator>();
        ASSERT_NE(slider, nullptr);
        EXPECT_TRUE(slider->HasParameter("is1"));
    }
}

TEST(RunTemplates, DecorationsAvatarsAndCoinFitTheRules) {
    host::TemplateLibrary lib;
    const auto& t = content::run::Templates(lib);
    for (const GameObject* d : t.decorations) {
        std::vector<const host::Collider*> colliders;
        Colliders(d, colliders);
        for (const host::Collider* c : colliders) EXPECT_TRUE(c->isTrigger) << d->name() << " has a solid collider";
    }
    for (int level = 0; level < 5; ++level) {
        // Six decorations per level, the tall one last: entries 5, 11, 17, 23 and 29.
        const GameObject* tall = t.decorations[static_cast<std::size_t>(level * 6 + 5)];
        EXPECT_TRUE(HasTaggedDescendant(tall, "grasstall")) << tall->name();
        const auto* a = tall->GetComponent<host::anim::Animator>();
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->HasParameter("touch"));
    }
    for (const GameObject* skin : t.skins) {
        SCOPED_TRACE(skin->name());
        EXPECT_EQ(skin->name(), "Player");  // a new avatar replaces the object named "Player"
        EXPECT_EQ(skin->tag(), "Player");
        EXPECT_NEAR(skin->transform().eulerAngles().y, 90, 1e-3);
        EXPECT_NE(skin->GetComponent<game::player>(), nullptr);
        const auto* body = skin->GetComponent<host::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(body->mass, 0.963f);
        // The mask lets other constraint bits be set; only the rotation bits must all be present.
        EXPECT_EQ(body->constraints() & host::kFreezeRotation, host::kFreezeRotation);
        const auto* sphere = skin->GetComponent<host::SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        EXPECT_FLOAT_EQ(sphere->radius, 1);
        EXPECT_TRUE(HasTaggedDescendant(skin, "body"));
        const auto* a = skin->GetComponent<host::anim::Animator>();
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->HasParameter("isStart"));
        EXPECT_TRUE(a->HasParameter("jump"));
    }
    ASSERT_NE(t.coin, nullptr);
    EXPECT_NE(t.coin->GetComponent<game::coin>(), nullptr);
    const auto* trigger = t.coin->GetComponent<host::SphereCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
}

// ---------------------------------------------------------------- each family, played

// A tap when the avatar passes a mark: along z (at least) or x (at least / at most).
struct Mark {
    // 'z' reads the avatar's z; any other character reads x.
    char axis;
    float value;
    // False is for a coordinate that falls, such as x going down to -9.5 after a left turn.
    bool atLeast = true;
};

struct Family {
    const char* name;
    void (*lay)(RunWorld&);
    std::vector<Mark> rightTaps;  // the taps that get across
    std::vector<Mark> wrongTaps;  // taps (none if empty) that must end the run on this piece
};

// The z of the first piece under test. The plain lead-in stops 10 short of it, at 100, and
// whatever follows is laid in further steps of 10.
constexpr float kPieceZ = 110;

// The track goes on in the lane at x -10, hence two taps: one to turn at z 108, one at x -9.5 to
// go forward again.
void LayTurnLeft(RunWorld& w) {
    PlacePiece(w, 1, 0, kPieceZ);
    PlacePlain(w, -10, kPieceZ + 10, 230);
}
void LayTurnRight(RunWorld& w) {
    PlacePiece(w, 2, 0, kPieceZ);
    PlacePlain(w, 10, kPieceZ + 10, 230);
}
// Two shared pieces at z 110 and 120, three branch pieces at 130, 140 and 150, then plain ground
// from 160. The right branch leaves at x 20; the left one carries on at x 0, which is why it is
// crossed without a tap.
void LayFork(RunWorld& w, bool right) {
    const int branch[3] = {right ? 10 : 7, right ? 11 : 8, right ? 12 : 9};
    PlacePiece(w, 5, 0, kPieceZ);
    PlacePiece(w, 6, 0, kPieceZ + 10);
    for (int i = 0; i < 3; ++i) PlacePiece(w, branch[i], 0, kPieceZ + 20 + 10 * i);
    PlacePlain(w, right ? 20 : 0, kPieceZ + 50, 230);
}
void LayForkLeft(RunWorld& w) { LayFork(w, false); }
void LayForkRight(RunWorld& w) { LayFork(w, true); }
// `is1` is 1 for true, 0 for false and -1 for leaving the piece alone; with -1 the animator is
// never looked up, so such a piece need not have one.
void LayHazard(RunWorld& w, int index, int is1) {
    GameObject* piece = PlacePiece(w, index, 0, kPieceZ);
    if (is1 >= 0) piece->GetComponent<host::anim::Animator>()->SetBool("is1", is1 == 1);
    PlacePlain(w, 0, kPieceZ + 10, 230);
}
void LayJump(RunWorld& w) { LayHazard(w, 3, -1); }
void LaySawRow(RunWorld& w) { LayHazard(w, 13, -1); }
void LaySliderFromLeft(RunWorld& w) { LayHazard(w, 14, 1); }
void LaySliderFromRight(RunWorld& w) { LayHazard(w, 14, 0); }

// The jump's mark: its flight (0.36 s) centred over the hazard, which depends on the speed.
constexpr float kJumpMark = -1;

// The names become part of the test names, so they must be unique and hold only letters and
// digits. Taps are listed in the order they are made.
const Family kFamilies[] = {
    {"TurnLeft", LayTurnLeft, {{'z', kPieceZ - 2}, {'x', -9.5f, false}}, {}},
    {"TurnRight", LayTurnRight, {{'z', kPieceZ - 2}, {'x', 9.5f}}, {}},
    {"ForkRightBranch", LayForkRight, {{'z', kPieceZ - 2}, {'x', 19.5f}}, {}},
    {"ForkLeftBranch", LayForkLeft, {}, {{'z', kPieceZ - 2}, {'x', 19.5f}}},
    {"JumpPiece", LayJump, {{'z', kJumpMark}}, {}},
    {"SawRow", LaySawRow, {{'z', kJumpMark}}, {}},
    {"SlidingSawIs1True", LaySliderFromLeft, {{'z', kJumpMark}}, {}},
    {"SlidingSawIs1False", LaySliderFromRight, {{'z', kJumpMark}}, {}},
};

// Plays the laid track with these taps; true when the avatar got past it (z 215) with the run going on.
bool Play(const Family& family, float speed, const std::vector<Mark>& marks) {
    // A new world for every play, so a run that ended cannot affect the next one.
    RunWorld w;
    StopGeneration(w);
    PlacePlain(w, 0, 80, kPieceZ - 10);
    family.lay(w);
    Settle(w);
    StartRun(w, speed);
    std::size_t next = 0;
    // The condition also does the tapping as it is polled. It holds when the run ends as well as
    // when the avatar gets across, so `done` alone does not mean success.
    const bool done = w.RunUntil(
        [&] {
            const game::control* run = w.Control();
            // Checked first, so no tap is made once the run has ended.
            if (run->isEnd) return true;
            const host::Vec3 p = w.Avatar()->transform().position();
            if (next < marks.size()) {
                const Mark& m = marks[next];
                // kJumpMark is a marker, not a position. Half the 0.36 s flight is 0.18 s, so the
                // tap comes at z 104.6 at speed 30 and at 99.2 at speed 60.
                const float at = m.value == kJumpMark ? kPieceZ - 0.18f * speed : m.value;
                const float v = m.axis == 'z' ? p.z : p.x;
                // At most one tap per poll; a following mark waits for the next poll even if it is
                // already reached.
                if (m.atLeast ? v >= at : v <= at) {
                    w.Tap();
                    ++next;
                }
            }
            return p.z > 215;
        },
        20);
    EXPECT_TRUE(done) << "neither across nor ended";
    // Holds for the wrong taps too: the avatar has to survive until its last tap, so a death
    // before that fails the test instead of passing as the expected one.
    EXPECT_EQ(next, marks.size()) << "not every tap was made";
    // After a timeout this is true as well, but the check on `done` has already failed the test.
    return !w.Control()->isEnd;
}

// The parameters are an index into kFamilies and a speed.
struct FamilyRun : ::testing::TestWithParam<std::tuple<int, float>> {};

TEST_P(FamilyRun, RightTapsCrossItAndNoTapsOrWrongOnesDieOnIt) {
    const Family& family = kFamilies[std::get<0>(GetParam())];
    const float speed = std::get<1>(GetParam());
    EXPECT_TRUE(Play(family, speed, family.rightTaps)) << "the right taps died";
    EXPECT_FALSE(Play(family, speed, family.wrongTaps)) << (family.wrongTaps.empty() ? "no taps" : "wrong taps")
                                                        << " got across";
}

// Eight families at two speeds give sixteen tests, each playing its track twice.
INSTANTIATE_TEST_SUITE_P(Families, FamilyRun,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kFamilies))),
                                            ::testing::Values(30.0f, 60.0f)),
                         [](const auto& info) {
                             // Gives names such as TurnLeft_Speed30; the cast to int keeps out the
                             // decimal point, which a test name may not contain.
                             return std::string(kFamilies[std::get<0>(info.param)].name) + "_Speed" +
                                    std::to_string(static_cast<int>(std::get<1>(info.param)));
                         });

}  // namespace
}  // namespace runtest
