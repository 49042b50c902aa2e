// The physics World as the game uses it: contact and trigger events, compound shapes, waking, resting bodies
// that read zero velocity, kinematic pushes, freezes, and the failures that must leave everything as it was.
#include "host/physics/world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace host::physics {
namespace {

// Steps of 20 ms, so 50 steps make a second: a wait of 25 steps below is 0.5 s and one of 200
// steps is 4 s.
constexpr float kDt = 0.02f;
// Strong enough to add 105 * 0.02 = 2.1 units/s of downward speed in each step, which a resting
// body must not show in its velocity.
const glm::vec3 kRunGravity{0.0f, -105.0f, 0.0f};

// Takes half extents, so half = 0.5 is a box one unit high whose top lies 0.5 above its centre.
ShapeDesc Box(glm::vec3 half, glm::vec3 at = glm::vec3(0.0f)) {
    return {.type = ShapeType::Box, .halfExtents = half, .localPosition = at};
}
ShapeDesc Sphere(float radius, glm::vec3 at = glm::vec3(0.0f)) {
    return {.type = ShapeType::Sphere, .radius = radius, .localPosition = at};
}
// Works on its own copy, so the shape passed in is not changed.
ShapeDesc Trigger(ShapeDesc shape) {
    shape.isTrigger = true;
    return shape;
}

// The kind indexes the table, so its order must follow the enum. Generations are left out; the
// scenes below name bodies by slot, and slots count up from 1 in the order of adding.
std::string Describe(const ContactEvent& e) {
    static const char* kinds[] = {"Begin", "Stay", "End", "TriggerEnter", "TriggerExit"};
    return std::string(kinds[e.kind]) + " " + std::to_string(e.a.slot) + "/" + std::to_string(e.shapeA) + " " +
           std::to_string(e.b.slot) + "/" + std::to_string(e.shapeB);
}

// Ends (and trigger exits) first, then begins (and trigger enters), then stays, each group sorted by pair.
bool DeliveryOrdered(const std::vector<ContactEvent>& events) {
    auto group = [](const ContactEvent& e) {
        switch (e.kind) {
            case ContactEvent::End:
            case ContactEvent::TriggerExit: return 0;
            case ContactEvent::Begin:
            case ContactEvent::TriggerEnter: return 1;
            case ContactEvent::Stay: return 2;
        }
        // Not reached for the five kinds above; it gives the lambda a value on every path.
        return 3;
    };
    // The group is compared first, then the pair as (a, shapeA, b, shapeB). Equal neighbours pass,
    // because is_sorted only rejects an element that is less than the one before it.
    return std::is_sorted(events.begin(), events.end(), [&](const ContactEvent& l, const ContactEvent& r) {
        return std::make_tuple(group(l), l.a, l.shapeA, l.b, l.shapeB) <
               std::make_tuple(group(r), r.a, r.shapeA, r.b, r.shapeB);
    });
}

// Holds one world for each test, under the run's gravity unless a test changes it, with helpers
// that add bodies and gather events.
class PhysicsWorld : public ::testing::Test {
protected:
    // Declared before the world, whose log callback writes here, so it is built first and
    // destroyed last.
    std::vector<std::string> logged;
    World world{{.gravity = kRunGravity, .log = [this](std::string_view line) { logged.emplace_back(line); }}};

    BodyId Static(std::vector<ShapeDesc> shapes, glm::vec3 at) {
        return world.Add({.kind = BodyKind::Static, .shapes = std::move(shapes), .position = at});
    }
    BodyId Ball(glm::vec3 at, float radius = 1.0f, float mass = 1.1f) {
        return world.Add({.kind = BodyKind::Dynamic, .mass = mass, .shapes = {Sphere(radius)}, .position = at});
    }
    // Runs n steps; returns every event of them, checking each step's delivery order on the way.
    std::vector<ContactEvent> Steps(int n) {
        std::vector<ContactEvent> all;
        for (int i = 0; i < n; ++i) {
            world.Step(kDt);
            EXPECT_TRUE(DeliveryOrdered(world.Events()));
            // Events() holds the latest step only, so each step's events are copied before the
            // next one replaces them.
            all.insert(all.end(), world.Events().begin(), world.Events().end());
        }
        return all;
    }
    // A default id is invalid and serves as "any body". Given ids match on either side, so callers
    // need not know which body is stored first.
    static int Count(const std::vector<ContactEvent>& events, ContactEvent::Kind kind, BodyId a = {}, BodyId b = {}) {
        return int(std::count_if(events.begin(), events.end(), [&](const ContactEvent& e) {
            return e.kind == kind && (!a || e.a == a || e.b == a) && (!b || e.a == b || e.b == b);
        }));
    }
    glm::vec3 Position(BodyId id) { return world.GetPose(id).position; }
    // Starts from the pose the simulation has just produced, so the shift is added to falling and
    // landing and does not undo them.
    void Slide(BodyId id, glm::vec3 by) {
        const Pose pose = world.GetPose(id);
        world.SetPose(id, pose.position + by, pose.rotation);
    }
};

float Length2(glm::vec3 v) { return glm::dot(v, v); }
// Squared, so it stands for a speed of 1e-5 units/s.
constexpr float kZero2 = 1e-10f;  // the game's "approximately zero" for squared lengths

// --- The avatar on the track ---------------------------------------------------------------------------------

struct TrackCase {
    const char* name;
    float pieceLength;  // the track is a row of boxes this long from z = start, top at y = 3.5
    float start;
};
// Found by the test library when it prints a parameter, so a failure shows the case's name and not
// its bytes.
void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.name; }

class RestingAvatar : public PhysicsWorld, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(RestingAvatar, ReadsZeroVelocityWhileSlidByCodeThenJumpsAndLands) {
    const float length = GetParam().pieceLength;
    const float start = GetParam().start;
    // Lays pieces until 200 units are covered: the long case needs one box, and 5.05 units need
    // 40. The track must outlast the slide, which is at most 206 steps of 0.6, or 123.6 units,
    // from 20 units in.
    for (float z = start; z < start + 200.0f; z += length)
        Static({Box({5.0f, 0.5f, length / 2})}, {0.0f, 3.0f, z + length / 2});
    const BodyId avatar = world.Add({.kind = BodyKind::Dynamic, .mass = 1.1f, .shapes = {Sphere(1.0f)},
                                     .position = {0.0f, 5.0f, start + 20.0f}, .freezeRotation = {true, true, true}});

    // Moves the avatar 0.6 along z before each step, or 30 units/s, by setting its pose. Its
    // velocity must therefore stay zero although its position changes all the time.
    auto slideSteps = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Slide(avatar, {0.0f, 0.0f, 0.6f});
            world.Step(kDt);
        }
    };
    slideSteps(25);  // falls, lands, settles
    // 60 steps cover 36 units, which crosses about seven seams of the short pieces. The checks run
    // after each step, because a bump at a seam may last for one step only. The avatar rests at
    // 3.5 + 1.0 = 4.5.
    for (int i = 0; i < 60; ++i) {
        slideSteps(1);
        const glm::vec3 at = Position(avatar);
        ASSERT_GE(at.y, 4.4f) << "step " << i;
        ASSERT_LE(at.y, 4.6f) << "step " << i;
        ASSERT_LT(Length2(world.GetVelocity(avatar)), kZero2) << "step " << i << " vy " << world.GetVelocity(avatar).y;
    }

    // The force acts for one step: 1300 / 1.1 * 0.02 gives about 23.6 units/s, and gravity takes
    // 2.1 of it in the same step, which leaves about 21.5.
    world.AddForce(avatar, {0.0f, 1300.0f, 0.0f});
    slideSteps(1);
    EXPECT_GT(world.GetVelocity(avatar).y, 20.0f);
    int airborne = 0;  // steps that end with the avatar in the air
    float peak = 0.0f;
    // Landing is recognised by a vertical velocity of exactly zero. The limit of 100 steps keeps a
    // body that never settles from hanging the test.
    while (airborne < 100 && world.GetVelocity(avatar).y != 0.0f) {
        ++airborne;
        slideSteps(1);
        peak = std::max(peak, Position(avatar).y);
    }
    // Up and down again at 105 units/s² from about 23.6 units/s takes 2 * 23.6 / 105 = 0.45 s; the
    // tolerance leaves room for whole steps.
    EXPECT_NEAR(airborne * kDt, 0.44f, 0.03f);
    // From 21.5 units/s the rise is 21.5² / 210, about 2.2 units above the resting height of 4.5.
    EXPECT_GT(peak, 6.5f);
    slideSteps(20);
    EXPECT_NEAR(Position(avatar).y, 4.5f, 0.1f);
    EXPECT_LT(Length2(world.GetVelocity(avatar)), kZero2);
}

// The case names become part of the test names, so they must be plain letters or digits. The far
// case starts at z = 1500, where floats are coarser than near zero.
INSTANTIATE_TEST_SUITE_P(Track, RestingAvatar,
                         ::testing::Values(TrackCase{"OneLongPiece", 2000.0f, -20.0f},
                                           TrackCase{"ShortPieces", 5.05f, -20.0f},  // seams at every phase
                                           TrackCase{"FarFromOrigin", 10.0f, 1500.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorld, CapsuleHeightIsTipToTip) {
    Static({Box({5.0f, 0.5f, 5.0f})}, {0.0f, 0.0f, 0.0f});
    const BodyId capsule =
        world.Add({.kind = BodyKind::Dynamic,
                   .shapes = {{.type = ShapeType::Capsule, .radius = 0.5f, .height = 3.0f}},
                   .position = {0.0f, 2.5f, 0.0f},
                   .freezeRotation = {true, true, true}});
    Steps(60);
    // The ground's top is at 0.5 and half of the 3.0 height is 1.5, which gives 2.0. Were the
    // height that of the straight part alone, the centre would rest at 2.5.
    EXPECT_NEAR(Position(capsule).y, 2.0f, 0.01f);
}

// --- Contacts ------------------------------------------------------------------------------------------------

TEST_F(PhysicsWorld, ContactBeginsOnceStaysWhileTouchingAndEndsWhenLifted) {
    const BodyId ground = Static({Box({5.0f, 0.5f, 5.0f})}, {0.0f, 0.0f, 0.0f});
    const BodyId ball = Ball({0.0f, 3.0f, 0.0f}, 0.5f);
    // The fall of two units takes about 0.2 s, or ten steps, so most of the 40 steps are spent in
    // contact.
    std::vector<ContactEvent> events = Steps(40);
    // An assertion, because the search below must find a Begin before its iterator is read.
    ASSERT_EQ(Count(events, ContactEvent::Begin), 1);
    EXPECT_EQ(Count(events, ContactEvent::End), 0);
    const auto begin = std::find_if(events.begin(), events.end(),
                                    [](const ContactEvent& e) { return e.kind == ContactEvent::Begin; });
    EXPECT_EQ(begin->a, ground);  // added first, so the lower id
    EXPECT_EQ(begin->b, ball);
    EXPECT_NEAR(begin->point.y, 0.4f, 0.15f);  // between the surfaces, which overlap a little on landing
    EXPECT_NEAR(begin->normal.y, -1.0f, 1e-3f);  // on b (the ball), towards a (the ground)
    // Every step after the begin is a stay.
    EXPECT_EQ(Count(events, ContactEvent::Stay), int(events.end() - begin) - 1);

    // Placed clear of the ground by code, so the pair must end in a single step.
    world.SetPose(ball, {0.0f, 5.0f, 0.0f}, {1, 0, 0, 0});
    world.Step(kDt);
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(Describe(world.Events()[0]), "End 1/0 2/0");
}

TEST_F(PhysicsWorld, OneStepDeliversEndsThenBeginsThenStays) {
    const BodyId left = Static({Box({2.0f, 0.5f, 2.0f})}, {-5.0f, 0.0f, 0.0f});
    const BodyId right = Static({Box({2.0f, 0.5f, 2.0f})}, {5.0f, 0.0f, 0.0f});
    // Both balls stand on the left piece, 3 units apart in z with radius 1, so they do not touch
    // each other and two contacts are expected.
    const BodyId stays = Ball({-5.0f, 1.5f, 1.5f});
    const BodyId mover = Ball({-5.0f, 1.5f, -1.5f});
    Steps(10);
    ASSERT_EQ(Count(world.Events(), ContactEvent::Stay), 2);

    // The mover, slot 4, leaves the left piece and lands on the right one within a single step, so
    // that step holds an End and a Begin for the same body. The newcomer takes slot 5.
    world.SetPose(mover, {5.0f, 1.5f, -1.5f}, {1, 0, 0, 0});
    const BodyId newcomer = Ball({5.0f, 1.5f, 1.5f});
    world.Step(kDt);
    std::vector<std::string> got;
    for (const ContactEvent& e : world.Events()) got.push_back(Describe(e));
    EXPECT_EQ(got, (std::vector<std::string>{"End 1/0 4/0", "Begin 2/0 4/0", "Begin 2/0 5/0", "Stay 1/0 3/0"}));
    (void)left, (void)right, (void)stays, (void)newcomer;
}

// A little scene played from a script: spheres piling onto a ramp of boxes, slid, removed, disabled, pushed.
std::string PlayScript() {
    // Each run builds its own world, so a second run shares no state with the first.
    World world({.gravity = kRunGravity, .log = [](std::string_view) {}});
    // Filled in a fixed order that the script relies on: 0 to 5 are the ramp, 6 is the trigger
    // plane and 7 to 18 are the spheres. The script's indices 8 to 11 are therefore the second to
    // fifth sphere.
    std::vector<BodyId> bodies;
    for (int i = 0; i < 6; ++i)
        bodies.push_back(world.Add({.kind = BodyKind::Static,
                                    .shapes = {Box({3.0f, 0.5f, 3.0f})},
                                    .position = {0.0f, 0.2f * i, 6.0f * i},
                                    .rotation = glm::angleAxis(0.1f, glm::vec3(1, 0, 0))}));
    bodies.push_back(world.Add({.kind = BodyKind::Static,
                                .shapes = {Trigger(Box({50.0f, 0.1f, 50.0f}))},
                                .position = {0.0f, -5.0f, 0.0f}}));
    for (int i = 0; i < 12; ++i)
        bodies.push_back(world.Add({.kind = BodyKind::Dynamic,
                                    .mass = 1.0f + 0.1f * i,
                                    .shapes = {Sphere(0.4f + 0.05f * (i % 3))},
                                    .position = {0.3f * (i % 4) - 0.5f, 2.0f + 1.1f * i, 1.5f * (i % 5)}}));
    std::string out;
    char line[160];
    for (int step = 0; step < 150; ++step) {
        if (step == 30) world.Remove(bodies[8]);
        if (step == 40) world.SetEnabled(bodies[9], false);
        if (step == 55) world.SetEnabled(bodies[9], true);
        if (step == 60) world.AddForce(bodies[10], {300.0f, 900.0f, 0.0f});
        // Steps 0, 7, 14 and so on; this sphere is never removed, so its handle stays usable to
        // the end.
        if (step % 7 == 0) {
            const Pose pose = world.GetPose(bodies[11]);
            world.SetPose(bodies[11], pose.position + glm::vec3(0.0f, 0.0f, 0.6f), pose.rotation);
        }
        world.Step(kDt);
        for (const ContactEvent& e : world.Events()) {
            // Positions are compared as text with six decimals, so the two runs must agree that
            // closely at each event.
            std::snprintf(line, sizeof line, "%d %s %.6f %.6f %.6f\n", step, Describe(e).c_str(), e.point.x,
                          e.point.y, e.point.z);
            out += line;
        }
    }
    for (BodyId id : bodies) {
        // The sphere removed at step 30 is still in the list and has no pose to write.
        if (!world.Valid(id)) continue;
        const glm::vec3 p = world.GetPose(id).position;
        std::snprintf(line, sizeof line, "%u %.6f %.6f %.6f\n", id.slot, p.x, p.y, p.z);
        out += line;
    }
    return out;
}

TEST(PhysicsReplay, TheSameScriptGivesTheSameEventsAndPoses) {
    const std::string first = PlayScript();
    // Two runs without any contact would also be equal; these checks make sure that the script
    // does cause contacts to begin and end.
    EXPECT_NE(first.find("Begin"), std::string::npos);
    EXPECT_NE(first.find("End"), std::string::npos);
    EXPECT_EQ(first, PlayScript());
}

TEST_F(PhysicsWorld, CompoundContactsNameTheShapeTouched) {
    // A dumbbell whose sphere end hangs in the air and whose box end sits on a post (shape 1 of the body).
    // The ground is a compound too: the post is its second shape.
    const BodyId ground = Static({Box({0.5f, 0.5f, 0.5f}, {-6.0f, 0.0f, 0.0f}), Box({0.5f, 0.5f, 0.5f}, {2.0f, 0.0f, 0.0f})},
                                 {0.0f, 0.0f, 0.0f});
    const BodyId dumbbell = world.Add({.kind = BodyKind::Dynamic,
                                       .shapes = {Sphere(0.5f, {-2.0f, 0.0f, 0.0f}), Box({0.5f, 0.5f, 0.5f}, {2.0f, 0.0f, 0.0f})},
                                       .position = {0.0f, 2.0f, 0.0f},
                                       .freezeRotation = {true, true, true}});
    // Shapes listed after a trigger keep their own index: this one touches with shape 2.
    const BodyId mixed = world.Add({.kind = BodyKind::Dynamic,
                                    .shapes = {Trigger(Sphere(0.2f, {0.0f, 3.0f, 0.0f})), Sphere(0.5f, {0.0f, 0.0f, 3.0f}),
                                               Box({0.4f, 0.4f, 0.4f})},
                                    .position = {-6.0f, 1.5f, 0.0f},
                                    .freezeRotation = {true, true, true}});
    // The dumbbell's box, shape 1, lands on the ground's second box, also shape 1. The mixed
    // body's box, shape 2, lands on the ground's first box.
    const std::vector<ContactEvent> events = Steps(30);
    std::vector<std::string> begins;
    for (const ContactEvent& e : events)
        if (e.kind == ContactEvent::Begin) begins.push_back(Describe(e));
    // Slot 3 comes before slot 2 here, because the ground's shape index is compared before the
    // other body.
    EXPECT_EQ(begins, (std::vector<std::string>{"Begin 1/0 3/2", "Begin 1/1 2/1"}));
    // The post's top at 0.5 plus the box's half height of 0.5; the mixed body has a half height of
    // 0.4 and rests at 0.9.
    EXPECT_NEAR(Position(dumbbell).y, 1.0f, 0.01f);
    EXPECT_NEAR(Position(mixed).y, 0.9f, 0.01f);
    (void)ground;
}

// --- Leaving the simulation ------------------------------------------------------------------------------------

TEST_F(PhysicsWorld, RemovedOrDisabledBodiesEndTheirPairsInTheNextStep) {
    // The ids follow from the order of adding: ground 1, zone 2, removed 3, disabled 4. Both balls
    // touch the ground and lie inside the zone, so each has two pairs to end.
    const BodyId ground = Static({Box({5.0f, 0.5f, 5.0f})}, {0.0f, 0.0f, 0.0f});
    const BodyId zone = Static({Trigger(Box({5.0f, 2.0f, 5.0f}))}, {0.0f, 2.0f, 0.0f});
    const BodyId removed = Ball({-2.0f, 1.5f, 0.0f});
    const BodyId disabled = Ball({2.0f, 1.5f, 0.0f});
    Steps(5);

    world.Remove(removed);
    world.SetEnabled(disabled, false);
    // The handle dies at once, although the events of its pairs wait for the next step. Until then
    // Events() still shows the step before.
    EXPECT_FALSE(world.Valid(removed));
    EXPECT_FALSE(world.IsEnabled(disabled));
    EXPECT_EQ(Count(world.Events(), ContactEvent::End), 0);  // nothing is delivered at once
    world.Step(kDt);
    std::vector<std::string> got;
    for (const ContactEvent& e : world.Events()) got.push_back(Describe(e));
    EXPECT_EQ(got, (std::vector<std::string>{"End 1/0 3/0", "End 1/0 4/0", "TriggerExit 2/0 3/0", "TriggerExit 2/0 4/0"}));
    // Compared with its generation, not just its slot, so the event must carry the very handle
    // that was removed.
    EXPECT_EQ(world.Events()[0].b, removed);  // the old handle, for the bridge to name its owner

    // A disabled body stays put and out of contact; enabled again it is back where it was.
    const glm::vec3 parked = Position(disabled);
    EXPECT_TRUE(Steps(20).empty());
    // Exact equality: gravity must not touch a disabled body, not even a little over 20 steps.
    EXPECT_EQ(Position(disabled), parked);
    world.SetEnabled(disabled, true);
    // The pairs ended when the body was disabled, so they start anew with Begin and TriggerEnter
    // and do not go on as Stay.
    world.Step(kDt);
    got.clear();
    for (const ContactEvent& e : world.Events()) got.push_back(Describe(e));
    EXPECT_EQ(got, (std::vector<std::string>{"Begin 1/0 4/0", "TriggerEnter 2/0 4/0"}));

    // A new body in the removed one's slot has a new handle; the old one stays dead.
    const BodyId reused = Ball({0.0f, 1.5f, 0.0f});
    // The slot number is used again and the generation tells the two apart; code that compared
    // slots alone would take the new ball for the old one.
    EXPECT_EQ(reused.slot, removed.slot);
    EXPECT_NE(reused, removed);
    EXPECT_FALSE(world.Valid(removed));
    (void)ground, (void)zone;
}

// --- Triggers ------------------------------------------------------------------------------------------------

TEST_F(PhysicsWorld, TriggersReportOverlapsAndPushNothing) {
    // The solid block reaches to z = 1 from the zone's centre and the trigger to z = 3. The ball,
    // at an offset of 2 with radius 0.5, spans 1.5 to 2.5 and so meets the trigger alone.
    const BodyId zone = Static({Box({1.0f, 1.0f, 1.0f}), Trigger(Box({3.0f, 0.5f, 3.0f}))}, {0.0f, 0.0f, 20.0f});
    const BodyId ball = Ball({0.0f, 5.0f, 20.0f + 2.0f}, 0.5f);  // falls past the solid block through the trigger
    world.SetPose(zone, {0.0f, 0.0f, 0.0f}, {1, 0, 0, 0});     // code may move triggers too
    world.SetPose(ball, {0.0f, 5.0f, 2.0f}, {1, 0, 0, 0});
    // 0.8 s of free fall is more than 30 units, far past the trigger, so both its enter and its
    // exit fall within these steps.
    const std::vector<ContactEvent> events = Steps(40);
    EXPECT_LT(Position(ball).y, -3.0f);  // no response: it fell right through
    ASSERT_EQ(Count(events, ContactEvent::TriggerEnter), 1);
    ASSERT_EQ(Count(events, ContactEvent::TriggerExit), 1);
    EXPECT_EQ(Count(events, ContactEvent::Begin) + Count(events, ContactEvent::Stay), 0);
    for (const ContactEvent& e : events) {
        EXPECT_EQ(e.a, zone);  // the trigger side comes first
        EXPECT_EQ(e.shapeA, 1);
        EXPECT_EQ(e.b, ball);
    }
}

TEST_F(PhysicsWorld, BodyCreatedInsideATriggerEntersInItsFirstStep) {
    const BodyId zone = Static({Trigger(Box({3.0f, 3.0f, 3.0f}))}, {0.0f, 0.0f, 0.0f});
    Steps(5);
    // Left at the default position, the origin, which is the zone's centre. Without gravity it
    // stays there, so the overlap cannot come from movement.
    const BodyId inside = world.Add({.kind = BodyKind::Dynamic, .shapes = {Sphere(0.5f)}, .useGravity = false});
    world.Step(kDt);
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(world.Events()[0].kind, ContactEvent::TriggerEnter);
    EXPECT_EQ(world.Events()[0].a, zone);
    EXPECT_EQ(world.Events()[0].b, inside);
}

TEST_F(PhysicsWorld, TriggerCreatedAroundASleepingBodySeesIt) {
    world.SetGravity({0.0f, -9.81f, 0.0f});
    Static({Box({5.0f, 0.5f, 5.0f})}, {0.0f, 0.0f, 0.0f});
    const BodyId sleeper = Ball({0.0f, 1.5f, 0.0f});
    // Four seconds of rest. The assertion after it matters, since an awake ball would prove
    // nothing about sleeping ones.
    Steps(200);
    ASSERT_FALSE(world.IsAwake(sleeper));
    // Nothing touches the ball here: the overlap must be found although the ball sleeps and the
    // new trigger is static.
    const BodyId zone = Static({Trigger(Sphere(3.0f))}, {0.0f, 1.5f, 0.0f});
    world.Step(kDt);
    EXPECT_EQ(Count(world.Events(), ContactEvent::TriggerEnter, zone, sleeper), 1);
    // A sleeping pair may bring no fresh contact, and that must not be read as the end of the
    // overlap.
    EXPECT_EQ(Count(Steps(50), ContactEvent::TriggerExit), 0);  // both asleep: the overlap holds
}

TEST_F(PhysicsWorld, TriggerOnADynamicBodyFollowsItAndSensesStaticGround) {
    const BodyId ground = Static({Box({5.0f, 0.5f, 5.0f})}, {0.0f, 0.0f, 0.0f});
    // Solid shape 0 rests on the ground; trigger shape 1 reaches below it.
    const BodyId body = world.Add({.kind = BodyKind::Dynamic,
                                   .shapes = {Sphere(0.5f), Trigger(Sphere(0.3f, {0.0f, -0.5f, 0.0f}))},
                                   .position = {0.0f, 1.5f, 0.0f},
                                   .freezeRotation = {true, true, true}});
    // At rest the body's centre is at 1.0, so the trigger spans 0.2 to 0.8 and cuts the ground's
    // top at 0.5 while the solid sphere just touches it.
    std::vector<ContactEvent> events = Steps(30);
    EXPECT_NEAR(Position(body).y, 1.0f, 0.01f);  // the trigger held nothing up
    ASSERT_EQ(Count(events, ContactEvent::TriggerEnter), 1);
    EXPECT_EQ(Count(events, ContactEvent::Begin), 1);
    for (const ContactEvent& e : events) {
        if (e.kind == ContactEvent::TriggerEnter) {
            // The body comes first although the ground was added earlier and has the lower id: the
            // trigger side goes before the order of ids.
            EXPECT_EQ(e.a, body);
            EXPECT_EQ(e.shapeA, 1);
            EXPECT_EQ(e.b, ground);
        }
    }
    // Slid off the ground's edge by code and falling: the trigger goes with it.
    world.SetPose(body, {0.0f, 1.0f, 6.0f}, {1, 0, 0, 0});
    // The ground ends at z = 5 and the body now stands at z = 6 with radius 0.5, so both of its
    // pairs must end.
    events = Steps(2);
    EXPECT_EQ(Count(events, ContactEvent::TriggerExit), 1);
    EXPECT_EQ(Count(events, ContactEvent::End), 1);
}

// The death plane: a sphere moved down 1.2 per step by code, whatever its phase, always enters the thin plane.
class DeathPlane : public PhysicsWorld, public ::testing::WithParamInterface<float> {};

TEST_P(DeathPlane, ASphereMovedByCodeCannotSkipIt) {
    // The plane is 0.02 thick, much less than one move of 1.2. The sphere is 2 units across, so
    // two positions in a row overlap in height and none of the moves can carry it over the plane.
    const BodyId plane = Static({Trigger(Box({500.0f, 0.01f, 500.0f}))}, {0.0f, -10.0f, 0.0f});
    const BodyId avatar = Ball({0.0f, 0.0f, 0.0f});
    glm::vec3 at{0.0f, -3.0f + GetParam(), 0.0f};
    int enters = 0;
    for (int i = 0; i < 12; ++i) {
        // The position comes from the test's own path and not from the last pose, so the falls of
        // earlier steps do not add up in it.
        world.SetPose(avatar, at, {1, 0, 0, 0});
        world.Step(kDt);
        for (const ContactEvent& e : world.Events()) {
            if (e.kind == ContactEvent::TriggerEnter && e.a == plane && e.b == avatar) ++enters;
        }
        at += glm::vec3(0.3f, -1.2f, 0.6f);
    }
    // The sphere may overlap the plane in two steps running, but that is one entry.
    EXPECT_EQ(enters, 1);
}

// Eight offsets 0.15 apart cover one whole move of 1.2, so the plane is met at evenly spread
// points of a move.
INSTANTIATE_TEST_SUITE_P(Phases, DeathPlane, ::testing::Values(0.0f, 0.15f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f, 1.05f));

// --- Sleeping and waking ---------------------------------------------------------------------------------------

TEST_F(PhysicsWorld, CodeWakesSleepersAndNeverSleepStaysAwake) {
    world.SetGravity({0.0f, -9.81f, 0.0f});
    Static({Box({20.0f, 0.5f, 5.0f})}, {0.0f, 0.0f, 0.0f});
    const BodyId sleeper = Ball({0.0f, 1.5f, 0.0f});
    const BodyId insomniac = world.Add(
        {.kind = BodyKind::Dynamic, .shapes = {Sphere(1.0f)}, .position = {5.0f, 1.5f, 0.0f}, .neverSleep = true});
    // A failed assertion in here leaves only the lambda, not the test that calls it.
    auto sleepAgain = [&] {
        Steps(200);
        ASSERT_FALSE(world.IsAwake(sleeper));
        EXPECT_EQ(world.GetVelocity(sleeper), glm::vec3(0.0f));
    };
    sleepAgain();
    EXPECT_TRUE(world.IsAwake(insomniac));

    // Each call is checked before any step runs, so the waking must come from the call itself and
    // not from the simulation.
    world.SetPose(sleeper, {-5.0f, 1.5f, 0.0f}, {1, 0, 0, 0});
    EXPECT_TRUE(world.IsAwake(sleeper));
    sleepAgain();
    world.SetVelocity(sleeper, {0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(world.IsAwake(sleeper));
    sleepAgain();
    world.AddForce(sleeper, {0.0f, 500.0f, 0.0f});
    EXPECT_TRUE(world.IsAwake(sleeper));
    world.Step(kDt);
    // Being awake is not enough; the force must act as well: 500 / 1.1 * 0.02 is about 9 units/s,
    // less 0.2 for gravity.
    EXPECT_GT(world.GetVelocity(sleeper).y, 5.0f);
}

TEST_F(PhysicsWorld, RemovingTheGroundWakesWhatSleepsOnIt) {
    world.SetGravity({0.0f, -9.81f, 0.0f});
    const BodyId ground = Static({Box({5.0f, 0.5f, 5.0f})}, {0.0f, 0.0f, 0.0f});
    const BodyId ball = Ball({0.0f, 1.5f, 0.0f});
    Steps(200);
    ASSERT_FALSE(world.IsAwake(ball));
    world.Remove(ground);
    // 0.2 s of free fall is about 0.2 units, which takes the ball from 1.5 to about 1.3. A ball
    // left asleep would still hang at 1.5.
    Steps(10);
    EXPECT_LT(Position(ball).y, 1.4f);
}

TEST_F(PhysicsWorld, SetGravityReachesSleepingBodies) {
    world.SetGravity({0.0f, -9.81f, 0.0f});
    Static({Box({5.0f, 0.5f, 5.0f})}, {0.0f, 0.0f, 0.0f});
    const BodyId ball = Ball({0.0f, 1.5f, 0.0f});
    const BodyId floater = world.Add({.kind = BodyKind::Dynamic, .shapes = {Sphere(0.5f)},
                                      .position = {0.0f, 10.0f, 0.0f}, .useGravity = false});
    Steps(200);
    ASSERT_FALSE(world.IsAwake(ball));
    world.SetGravity({0.0f, 9.81f, 0.0f});
    EXPECT_EQ(world.Gravity(), glm::vec3(0.0f, 9.81f, 0.0f));
    // A zero velocity wakes the ball without giving it a push, so the rise below is the work of
    // the new gravity alone.
    world.SetVelocity(ball, {0.0f, 0.0f, 0.0f});  // wakes it
    // 0.4 s at 9.81 lifts the ball by about 0.8 units, from 1.5 to about 2.3.
    Steps(20);
    EXPECT_GT(Position(ball).y, 2.0f);
    // Exact, since a body that ignores gravity must not move under either direction of it.
    EXPECT_EQ(Position(floater).y, 10.0f);
}

// --- Code-moved ground -----------------------------------------------------------------------------------------

class MovingGround : public PhysicsWorld, public ::testing::WithParamInterface<BodyKind> {};

TEST_P(MovingGround, RisingPieceLiftsTheBallOnIt) {
    const BodyId piece = world.Add({.kind = GetParam(), .shapes = {Box({2.0f, 0.5f, 2.0f})}, .position = {0.0f, 0.0f, 0.0f}});
    const BodyId ball = Ball({0.0f, 1.5f, 0.0f});
    Steps(20);
    ASSERT_NEAR(Position(ball).y, 1.5f, 0.01f);
    // The height of the piece's top. Its centre lies half a unit lower, hence the 0.5 taken off in
    // the pose below.
    float top = 0.5f;
    for (int i = 0; i < 40; ++i) {
        top += 0.05f;
        world.SetPose(piece, {0.0f, top - 0.5f, 0.0f}, {1, 0, 0, 0});
        world.Step(kDt);
        // The ball's centre should stay one radius above the top. The tolerance of 0.06 is little
        // more than one step's rise of 0.05, so the ball may lag by about a step but not fall
        // behind.
        ASSERT_NEAR(Position(ball).y - top, 1.0f, 0.06f) << "step " << i;
    }
    // No velocity was set: 0.05 units in 0.02 s make 2.5 units/s.
    EXPECT_NEAR(world.GetVelocity(piece).y, 2.5f, 0.01f);  // derived from the move
    EXPECT_NEAR(world.GetVelocity(ball).y, 2.5f, 0.5f);
    // Moving a static piece by code must not change the kind it reports.
    EXPECT_EQ(world.Kind(piece), GetParam());

    // Stopped: both settle, and the ball reads zero again.
    Steps(30);
    // With no further SetPose the derived velocity must drop to exactly zero; if it stayed, the
    // piece would go on carrying what rests on it.
    EXPECT_EQ(world.GetVelocity(piece), glm::vec3(0.0f));
    EXPECT_LT(Length2(world.GetVelocity(ball)), kZero2);
}

TEST_P(MovingGround, SlidingPiecePushesTheBallAside) {
    // Without gravity or any ground, nothing but the wall can move the ball.
    world.SetGravity({0.0f, 0.0f, 0.0f});
    const BodyId wall = world.Add({.kind = GetParam(), .shapes = {Box({0.5f, 2.0f, 2.0f})}, .position = {-2.0f, 0.0f, 0.0f}});
    const BodyId ball = Ball({0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 30; ++i) {
        // Worked out from the step number, so the last position is -2 + 3 = 1 and the wall's face
        // is at 1.5. With a radius of 1 the ball then belongs at about 2.5; the check allows it a
        // slight overlap.
        world.SetPose(wall, {-2.0f + 0.1f * (i + 1), 0.0f, 0.0f}, {1, 0, 0, 0});
        world.Step(kDt);
    }
    EXPECT_GT(Position(ball).x, 2.4f);  // the wall's face ends at 1.5: the ball was pushed ahead of it
}

// The kinds are turned into names, so a failing test says which of the two it ran with.
INSTANTIATE_TEST_SUITE_P(Kinds, MovingGround, ::testing::Values(BodyKind::Static, BodyKind::Kinematic),
                         [](const auto& info) { return info.param == BodyKind::Static ? "Static" : "Kinematic"; });

// --- Freezing --------------------------------------------------------------------------------------------------

TEST_F(PhysicsWorld, FrozenRotationNeverTumbles) {
    // A cube hanging two thirds over the edge of a ledge tips over, unless its rotation is frozen.
    Static({Box({1.0f, 0.5f, 1.0f})}, {0.0f, 0.0f, 0.0f});
    // The free cube comes first and shows that this pose does tip over; without that, the frozen
    // cube's stillness would prove nothing.
    for (bool frozen : {false, true}) {
        const BodyId cube = world.Add({.kind = BodyKind::Dynamic,
                                       .shapes = {Box({0.5f, 0.5f, 0.5f})},
                                       .position = {1.2f, 1.1f, 0.0f},
                                       .freezeRotation = glm::bvec3(frozen)});
        float turned = 0.0f;
        for (int i = 0; i < 60; ++i) {
            world.Step(kDt);
            // Keeps the largest turn seen, so a cube that tips and comes back is caught too.
            turned = std::max(turned, glm::angle(world.GetPose(cube).rotation));
        }
        if (frozen) {
            EXPECT_LT(turned, 1e-5f);
            EXPECT_EQ(world.GetAngularVelocity(cube), glm::vec3(0.0f));
        } else {
            EXPECT_GT(turned, 0.5f);
        }
        // Clears the ledge, so that the second cube meets the same scene as the first.
        world.Remove(cube);
    }
}

TEST_F(PhysicsWorld, FrozenPositionAxesStayAndReleaseLetsGo) {
    const BodyId ball = world.Add({.kind = BodyKind::Dynamic, .shapes = {Sphere(0.5f)}, .position = {1.0f, 2.0f, 3.0f},
                                   .freezePosition = {true, true, false}});
    world.AddForce(ball, {500.0f, 500.0f, 500.0f});
    world.SetVelocity(ball, {4.0f, 4.0f, 4.0f});
    // The frozen axes are cut from the velocity at once, before any step has run.
    EXPECT_EQ(world.GetVelocity(ball), glm::vec3(0.0f, 0.0f, 4.0f));
    Steps(10);
    // Exact, because the force and, in y, gravity must leave no trace on a frozen axis.
    EXPECT_EQ(Position(ball).x, 1.0f);
    EXPECT_EQ(Position(ball).y, 2.0f);
    // The velocity alone carries the ball 4 * 0.2 = 0.8 units along the free axis, to 3.8.
    EXPECT_GT(Position(ball).z, 3.5f);

    world.SetFreeze(ball, glm::bvec3(false), glm::bvec3(false));
    // Gravity takes hold again: 0.2 s at 105 units/s² is more than 2 units of fall from y = 2.
    Steps(10);
    EXPECT_LT(Position(ball).y, 1.4f);
}

TEST_F(PhysicsWorld, ForceActsForOneStepOnly) {
    const BodyId ball = world.Add({.kind = BodyKind::Dynamic, .mass = 2.0f, .shapes = {Sphere(0.5f)}, .useGravity = false});
    world.AddForce(ball, {10.0f, 0.0f, 0.0f});
    world.Step(kDt);
    // 10 / 2 * 0.02 = 0.1 units/s. After the second step the figure must be the same: a force that
    // was kept would give 0.2, and damping would give less.
    EXPECT_NEAR(world.GetVelocity(ball).x, 10.0f / 2.0f * kDt, 1e-6f);
    world.Step(kDt);
    EXPECT_NEAR(world.GetVelocity(ball).x, 10.0f / 2.0f * kDt, 1e-6f);
}

// --- Failures --------------------------------------------------------------------------------------------------

TEST_F(PhysicsWorld, UnusableDescriptionsAreRefusedWithALogLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each description has one unusable value and is otherwise sound, so each refusal is due to
    // that value. The last is a rotation of all zeros, which has no length and cannot be
    // normalised.
    const std::vector<BodyDesc> bad = {
        {.kind = BodyKind::Dynamic, .mass = 0.0f, .shapes = {Sphere(1.0f)}},
        {.kind = BodyKind::Dynamic, .mass = nan, .shapes = {Sphere(1.0f)}},
        {.kind = BodyKind::Static, .shapes = {Sphere(-1.0f)}},
        {.kind = BodyKind::Static, .shapes = {Box({1.0f, 0.0f, 1.0f})}},
        {.kind = BodyKind::Static, .shapes = {{.type = ShapeType::Capsule, .radius = 0.0f}}},
        {.kind = BodyKind::Static, .shapes = {Sphere(1.0f, {nan, 0.0f, 0.0f})}},
        {.kind = BodyKind::Static, .shapes = {Sphere(1.0f)}, .position = {0.0f, nan, 0.0f}},
        {.kind = BodyKind::Static, .shapes = {Sphere(1.0f)}, .rotation = {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        logged.clear();
        // A refused body comes back as an invalid id, which reads as false.
        EXPECT_FALSE(world.Add(bad[i])) << "case " << i;
        EXPECT_EQ(logged.size(), 1u) << "case " << i;
    }
    EXPECT_EQ(world.BodyCount(), 0u);
}

TEST_F(PhysicsWorld, StaleHandlesAndBadArgumentsChangeNothing) {
    const BodyId ground = Static({Box({5.0f, 0.5f, 5.0f})}, {0.0f, 0.0f, 0.0f});
    const BodyId ball = Ball({0.0f, 1.5f, 0.0f}, 1.0f);
    const BodyId gone = Ball({3.0f, 1.5f, 0.0f}, 1.0f);
    world.Remove(gone);
    Steps(5);
    const Pose before = world.GetPose(ball);
    // Cleared so that the count below covers just the calls that follow.
    logged.clear();

    world.Remove(gone);
    world.SetPose(gone, {1, 1, 1}, {1, 0, 0, 0});
    world.SetVelocity(BodyId{}, {1, 1, 1});
    world.AddForce(ground, {0, 100, 0});  // not dynamic
    world.SetVelocity(ball, {std::numeric_limits<float>::infinity(), 0, 0});
    world.SetPose(ball, {0, 0, 0}, {0, 0, 0, 0});
    world.SetGravity({0, std::numeric_limits<float>::quiet_NaN(), 0});
    world.Step(0.0f);
    world.Step(-kDt);
    EXPECT_EQ(world.GetPose(gone).position, glm::vec3(0.0f));
    EXPECT_EQ(world.UserData(gone), 0u);
    // One line for each refused call: seven changes, two steps and the two reads of the removed
    // body, which answer with defaults but are logged as well.
    EXPECT_EQ(logged.size(), 11u);

    // Exact equality: a step of zero or negative length must not move anything.
    EXPECT_EQ(world.GetPose(ball).position, before.position);
    EXPECT_EQ(world.GetVelocity(ball), glm::vec3(0.0f));
    EXPECT_EQ(world.Gravity(), kRunGravity);
    // The ground and the ball; removing the dead handle a second time took no other body with it.
    EXPECT_EQ(world.BodyCount(), 2u);
}

TEST_F(PhysicsWorld, KeepsTheCallersTags) {
    ShapeDesc tagged = Sphere(1.0f);
    tagged.userId = 77;
    const BodyId body = world.Add({.kind = BodyKind::Kinematic, .shapes = {Box({1, 1, 1}), tagged}, .userData = 1234});
    EXPECT_EQ(world.UserData(body), 1234u);
    EXPECT_EQ(world.ShapeUserId(body, 1), 77);
    EXPECT_EQ(world.ShapeUserId(body, 0), 0);
    // There is no shape 2. The answer is 0, the same as for shape 0, which has no tag, so a caller
    // cannot tell the two cases apart by the value.
    EXPECT_EQ(world.ShapeUserId(body, 2), 0);
    EXPECT_EQ(world.Kind(body), BodyKind::Kinematic);
}

}  // namespace
}  // namespace host::physics
