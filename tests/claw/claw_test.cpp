// The claw's state machine: steering bounds, the grab sequence, its strict return order, the ignored controls
// and the reload 2 s after opening.
#include <cmath>

#include "claw/claw.hpp"
#include "fixture.hpp"

namespace clawtest {
namespace {

// Drives the claw through its states, with dir as the state number: steering, then 5 descending, 6
// closing, 7 returning and 8 opening, after which the scene reloads. Start places a claw with four
// fingers in the price scene, tests call its controls directly, and Frames or Until lets the state
// machine run. Positions and finger pitches are read from the transforms. The claw is looked up by
// name on each call because a reload replaces the object.
struct ClawRoom : Room {
    game::claw* Claw() { return Find<game::claw>("claw"); }
    host::Vec3 Pos() { return rt->Find("claw")->transform().position(); }
    float Pitch(const char* finger) {
        return rt->Find("claw")->transform().Find(finger)->localEulerAngles().x;
    }
    void Start(host::Vec3 at) {
        // The position is captured by value because this function outlives Start: the claw's own
        // reload of the scene runs it again and puts a new claw at the same place.
        build = [at](host::Runtime& r) {
            host::GameObject* c = r.NewObject("claw");
            c->transform().SetPosition(at);
            for (auto [name, yaw] : {std::pair{"leftclaw", 90.f}, {"rightclaw", 270.f}, {"frontclaw", 0.f},
                                     {"backclaw", 180.f}})
                r.NewObject(name, c)->transform().SetLocalEulerAngles(host::Vec3(359, yaw, 0));
            c->AddComponent<game::claw>();
        };
        Load("price");
    }
    // Runs frames until the claw's state is `dir` (at most 20 s); frames run.
    int Until(int dir) {
        int n = 0;
        // Looking the claw up on every pass ends the loop if a reload removes it. The 1200 frame
        // limit stops a state that is never reached from hanging the test; the checks after the
        // call then fail instead.
        while (Claw() && Claw()->dir != dir && n < 1200) {
            Frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(ClawRoom, SteeringTakesOneStepPastTheBoundAndStopsThere) {
    const float step = 10.0f / 60;
    // The bound is tested before the step and the result is not clamped. At 10 units a second a
    // frame moves 0.167, so 44.917 goes to 45.083 and stays there for the other two frames, while
    // 45 and 46 do not move at all.
    struct Case {
        float z0;
        float z1;
    } cases[] = {{45 - step / 2, 45 - step / 2 + step}, {45, 45}, {46, 46}};
    for (const Case& c : cases) {
        Start(host::Vec3(0, 12, c.z0));
        Claw()->MoveUp();
        Frames(3);
        EXPECT_NEAR(Pos().z, c.z1, 1e-4) << "from z " << c.z0;
    }
    Start(host::Vec3(6, 12, 38));
    Claw()->MoveRight();  // at the bound already
    Frames(2);
    EXPECT_FLOAT_EQ(Pos().x, 6);
    Claw()->MoveLeft();
    Frames(6);
    EXPECT_NEAR(Pos().x, 6 - 6 * step, 1e-4);
    Claw()->ResetDir();
    Frames(3);
    EXPECT_NEAR(Pos().x, 6 - 6 * step, 1e-4);
}

TEST_F(ClawRoom, GrabDescendsClosesReturnsInOrderOpensAndReloads) {
    // This start gives every leg of the return some distance to cover: z from 45 to 38 and x from
    // 6 to -6, after the climb back to 12.
    Start(host::Vec3(6, 12, 45));
    TakeSounds();
    Claw()->Grap();
    EXPECT_EQ(Claw()->dir, 5);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"clawpick"});
    Until(6);
    EXPECT_LE(Pos().y, 3.0f);
    // The descent may pass 3 by less than one frame's step, so y must end above 2.833.
    EXPECT_GT(Pos().y, 3.0f - 10.0f / 60 - 1e-4);
    EXPECT_NEAR(Pitch("leftclaw"), 359, 1e-3);
    Until(7);
    EXPECT_LE(Pitch("leftclaw"), 320.01f);
    for (const char* f : {"rightclaw", "frontclaw", "backclaw"}) EXPECT_NEAR(Pitch(f), Pitch("leftclaw"), 1e-2) << f;
    EXPECT_NEAR(rt->Find("claw")->transform().Find("backclaw")->localEulerAngles().y, 180, 1e-2);

    // The return: only y until 12, then only z until 38, then only x until -6.
    int phase = 0;  // 0 rising, 1 z, 2 x
    host::Vec3 prev = Pos();
    while (Claw()->dir == 7) {
        Frames(1);
        const host::Vec3 p = Pos();
        // Exact comparison counts the axes that changed in this frame. More than one means a
        // diagonal move, which the return must not make.
        const int moved = (p.x != prev.x) + (p.y != prev.y) + (p.z != prev.z);
        ASSERT_LE(moved, 1);
        // A frame without movement keeps the current phase, so a pause between legs passes.
        // Movement on an earlier axis, such as y during the z leg, gives a lower number and fails
        // the check below.
        const int axis = p.y != prev.y ? 0 : p.z != prev.z ? 1 : p.x != prev.x ? 2 : phase;
        ASSERT_GE(axis, phase) << "axis order broken";
        phase = axis;
        prev = p;
    }
    EXPECT_EQ(phase, 2);
    EXPECT_GE(Pos().y, 12.0f);
    EXPECT_LE(Pos().z, 38.0f);
    EXPECT_LE(Pos().x, -6.0f);

    // The pointer is kept to recognise this claw later. The loop below compares it with the live
    // claw before reading isEnd, so the field is not read through it once the claw has been
    // replaced.
    game::claw* c = Claw();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->dir, 8);
    while (Claw() == c && !c->isEnd) Frames(1);
    EXPECT_NEAR(Pitch("leftclaw"), 359, 1e-3);
    const host::Vec3 frozen = Pos();
    // 1.9 s and then 0.2 s more bracket the 2 s delay, so a reload that comes clearly early or
    // late fails.
    Seconds(1.9);
    EXPECT_EQ(Claw(), c);  // not reloaded yet, and frozen
    EXPECT_EQ(Pos(), frozen);
    Seconds(0.2);
    EXPECT_NE(Claw(), c);  // the room started over
    ASSERT_NE(Claw(), nullptr);
    EXPECT_EQ(Claw()->dir, 0);
    EXPECT_FALSE(Claw()->isPay);
}

TEST_F(ClawRoom, SecondGrabClosesAtTheHeightReachedAndLowStartClosesAtOnce) {
    Start(host::Vec3(0, 12, 40));
    Claw()->Grap();
    Frames(10);
    const float y = Pos().y;
    // A second grab during the descent only sets the grab flag. The next frame uses it up,
    // switching to closing without another step down, so y stays exactly where it was.
    Claw()->Grap();
    EXPECT_TRUE(Claw()->grab);
    Frames(1);
    EXPECT_EQ(Claw()->dir, 6);
    EXPECT_FALSE(Claw()->grab);
    EXPECT_FLOAT_EQ(Pos().y, y);
    Claw()->Grap();  // ignored from state 6 on
    EXPECT_FALSE(Claw()->grab);

    // Starting at 2, already below the floor of 3, shows that the height is tested before moving:
    // the first frame goes straight to closing.
    Start(host::Vec3(0, 2, 40));
    Claw()->Grap();
    Frames(1);
    EXPECT_EQ(Claw()->dir, 6);
    EXPECT_FLOAT_EQ(Pos().y, 2);
}

TEST_F(ClawRoom, ControlsAreIgnoredFromTheDescentOn) {
    Start(host::Vec3(0, 12, 40));
    Claw()->MoveUp();
    // Grabbing replaces the upward steering set just before it. That z is still 40 after three
    // frames shows no steering is left over.
    Claw()->Grap();
    for (auto move : {&game::claw::MoveUp, &game::claw::MoveDown, &game::claw::MoveLeft, &game::claw::MoveRight,
                      &game::claw::ResetDir}) {
        (Claw()->*move)();
        EXPECT_EQ(Claw()->dir, 5);
    }
    Frames(3);
    EXPECT_FLOAT_EQ(Pos().z, 40);
    EXPECT_FLOAT_EQ(Pos().x, 0);
    EXPECT_LT(Pos().y, 12);
    Claw()->dir = 42;  // an unknown state does nothing
    const host::Vec3 p = Pos();
    Frames(2);
    EXPECT_EQ(Pos(), p);
}

TEST_F(ClawRoom, ManualFingerControls) {
    Start(host::Vec3(0, 12, 40));
    Claw()->MoveUngrap();
    EXPECT_NEAR(Pitch("frontclaw"), 0, 1e-3);  // 359 + 1 wraps to 0
    Claw()->MoveGrap();  // frame time of the last frame: 1/60 s
    // Closing turns by 10 degrees a second times the last frame's time, so one call takes 0 down
    // to 359.833, whereas the opening call above moved a whole degree.
    EXPECT_NEAR(Pitch("frontclaw"), 360 - 10.0f / 60, 1e-2);
}

}  // namespace
}  // namespace clawtest
