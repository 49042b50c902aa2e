// Drawn poses: a transform moved in fixed steps is drawn between its last two stepped poses; one moved outside
// a step, or made during one, is drawn where it is; a follower is drawn with its target's in-between offset.
#include "host/drawn_pose.hpp"

#include "fixture.hpp"

namespace hosttest {
namespace {

using host::Vec3;

// Moves its object 1 along x every fixed step.
struct Stepper : host::Behaviour {
    void FixedUpdate() override { transform().SetPosition(transform().position() + Vec3(1, 0, 0)); }
};

using DrawnPose = RuntimeFixture;

TEST_F(DrawnPose, SteppedMovesAreDrawnInBetweenAndOthersAsTheyAre) {
    host::GameObject* mover = rt.NewObject("mover");
    mover->AddComponent<Stepper>();
    host::GameObject* child = rt.NewObject("child", mover);
    child->transform().SetLocalPosition(Vec3(0, 2, 0));
    host::GameObject* still = rt.NewObject("still");
    host::GameObject* follower = rt.NewObject("follower");
    follower->AddComponent<host::StepFollower>()->target = mover;

    rt.Frame(0.02);  // one step: from 0 to 1, the frame at its very end
    EXPECT_FLOAT_EQ(rt.StepFraction(), 0);
    EXPECT_FLOAT_EQ(rt.DrawnPosition(*mover).x, 0);
    rt.Frame(0.01);  // half way to the next step
    EXPECT_FLOAT_EQ(rt.DrawnPosition(*mover).x, 0.5f);
    EXPECT_FLOAT_EQ(rt.DrawnPosition(*child).x, 0.5f) << "children are drawn with their parent";
    EXPECT_FLOAT_EQ(rt.DrawnPosition(*child).y, 2);
    EXPECT_FLOAT_EQ(rt.DrawnPosition(*still).x, 0);
    EXPECT_FLOAT_EQ(rt.DrawnPosition(*follower).x, -0.5f) << "the follower keeps its offset to the drawn target";
    EXPECT_FLOAT_EQ(mover->transform().position().x, 1) << "logic reads the stepped pose";

    mover->transform().SetPosition(Vec3(10, 0, 0));  // a teleport between steps
    EXPECT_FLOAT_EQ(rt.DrawnPosition(*mover).x, 10);
    rt.Frame(0.01);  // the next step: 10 to 11
    EXPECT_FLOAT_EQ(rt.DrawnPosition(*mover).x, 10);

    host::GameObject* made = nullptr;
    rt.Frame(0.005);
    made = rt.NewObject("made");
    made->transform().SetPosition(Vec3(3, 0, 0));
    EXPECT_FLOAT_EQ(rt.DrawnPosition(*made).x, 3);
    rt.DestroyImmediate(mover);
    rt.Frame(0.02);
    EXPECT_FLOAT_EQ(rt.DrawnPosition(*follower).x, follower->transform().position().x) << "a gone target: as it is";
}

}  // namespace
}  // namespace hosttest
