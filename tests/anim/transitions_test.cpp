// Parameters and transitions: triggers are consumed by the transition they start, held bools re-enter nothing,
// exit times wait (and hand the rest of the step on), any-state transitions, declaration order, one a frame.
#include "fixture.hpp"

using namespace animtest;

TEST_F(AnimFixture, TriggerStartsItsTransitionAndIsConsumedThere) {
    anim::Controller c("jumper");
    c.Trigger("jump");
    c.State({.name = "idle"});
    c.State({.name = "jump", .duration = 1});
    c.Transition({.from = "idle", .to = "jump", .when = {{"jump"}}});
    c.Transition({.from = "jump", .to = "idle", .exitTime = 1.0f});
    auto* a = Animated(rt.NewObject("avatar"), c);

    EXPECT_EQ(a->CurrentState(), "idle");
    a->SetTrigger("jump");
    EXPECT_TRUE(a->GetTrigger("jump"));
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "jump");
    EXPECT_FALSE(a->GetTrigger("jump"));
    EXPECT_FLOAT_EQ(a->StateTime(), 0);

    // Set where nothing uses it, the trigger waits: it starts the next jump as soon as idle is back.
    Frames(4);
    a->SetTrigger("jump");
    Frames(11);  // jump has played 15/16 s
    EXPECT_EQ(a->CurrentState(), "jump");
    EXPECT_TRUE(a->GetTrigger("jump"));
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "idle");
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "jump");
    EXPECT_FALSE(a->GetTrigger("jump"));

    // A reset trigger starts nothing.
    Frames(16);
    ASSERT_EQ(a->CurrentState(), "idle");
    a->SetTrigger("jump");
    a->ResetTrigger("jump");
    Frames(3);
    EXPECT_EQ(a->CurrentState(), "idle");
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(AnimFixture, BoolHeldTrueReentersNothing) {
    anim::Controller c("button");
    c.Bool("isPressed");
    c.Trigger("poke");
    c.State({.name = "idle"});
    c.State({.name = "pressed", .duration = 0.25f});
    c.Transition({.from = "idle", .to = "pressed", .when = {{"isPressed", true}}});
    c.Transition({.from = anim::kAnyState, .to = "pressed", .when = {{"isPressed", true}}});
    c.Transition({.from = "pressed", .to = "idle", .when = {{"isPressed", false}}});
    // Only a transition that says so restarts the state it is in.
    c.Transition({.from = anim::kAnyState, .to = "pressed", .when = {{"poke"}}, .canTransitionToSelf = true});
    auto* a = Animated(rt.NewObject("button"), c);

    a->SetBool("isPressed", true);
    Frames(10);
    EXPECT_EQ(a->CurrentState(), "pressed");
    EXPECT_FLOAT_EQ(a->StateTime(), 9 * kDt);  // entered on the first frame, never again

    a->SetTrigger("poke");
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "pressed");
    EXPECT_FLOAT_EQ(a->StateTime(), 0);
    EXPECT_FALSE(a->GetTrigger("poke"));

    a->SetBool("isPressed", false);
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "idle");
    EXPECT_FALSE(a->GetBool("isPressed"));
}

TEST_F(AnimFixture, ExitTimeWaitsAndHandsOnTheRestOfTheStep) {
    anim::Controller c("chain");
    c.Trigger("go");
    c.State({.name = "a", .duration = 0.5f});
    c.State({.name = "b", .duration = 1});
    c.State({.name = "c"});
    c.Transition({.from = "a", .to = "b", .exitTime = 1.0f});
    c.Transition({.from = "b", .to = "c", .when = {{"go"}}, .exitTime = 0.5f});
    auto* a = Animated(rt.NewObject("o"), c);
    a->SetTrigger("go");  // already set: b->c still waits for half of b

    const double dt = 3.0 / 32;  // a's end (0.5 s) falls inside the sixth frame
    Frames(5, dt);
    EXPECT_EQ(a->CurrentState(), "a");
    Frames(1, dt);
    EXPECT_EQ(a->CurrentState(), "b");
    EXPECT_FLOAT_EQ(a->StateTime(), 6 * dt - 0.5);  // the part of the frame after a's end

    Frames(4, dt);  // b at 0.4375
    EXPECT_EQ(a->CurrentState(), "b");
    EXPECT_TRUE(a->GetTrigger("go"));
    Frames(1, dt);
    EXPECT_EQ(a->CurrentState(), "c");
    EXPECT_FALSE(a->GetTrigger("go"));
}

TEST_F(AnimFixture, AnyStateTransitionsLeaveEveryStateButTheirOwn) {
    anim::Controller c("hurt");
    c.Trigger("hit");
    c.State({.name = "run"});
    c.State({.name = "slide"});
    c.State({.name = "hit", .duration = 1});
    c.Transition({.from = anim::kAnyState, .to = "hit", .when = {{"hit"}}});
    c.Transition({.from = "hit", .to = "run", .exitTime = 1.0f});
    auto* a = Animated(rt.NewObject("o"), c);

    for (const char* from : {"run", "slide"}) {
        a->Play(from);
        Frames(2);
        ASSERT_EQ(a->CurrentState(), from);
        a->SetTrigger("hit");
        Frames(1);
        EXPECT_EQ(a->CurrentState(), "hit") << "from " << from;
    }
    // Already in "hit": no restart, and the trigger waits for a state it can leave.
    Frames(4);
    a->SetTrigger("hit");
    Frames(2);
    EXPECT_EQ(a->CurrentState(), "hit");
    EXPECT_FLOAT_EQ(a->StateTime(), 6 * kDt);
    EXPECT_TRUE(a->GetTrigger("hit"));
}

TEST_F(AnimFixture, TransitionsAreCheckedInDeclarationOrderOneAFrame) {
    anim::Controller c("order");
    c.Bool("on", true);
    c.State({.name = "a"});
    c.State({.name = "b"});
    c.State({.name = "c"});
    c.State({.name = "d"});
    c.Transition({.from = "a", .to = "b", .when = {{"on"}}});
    c.Transition({.from = anim::kAnyState, .to = "d", .when = {{"on", false}}});
    c.Transition({.from = "a", .to = "c", .when = {{"on"}}});
    c.Transition({.from = "b", .to = "c", .when = {{"on"}}});
    auto* a = Animated(rt.NewObject("o"), c);

    Frames(1);
    EXPECT_EQ(a->CurrentState(), "b");  // a->b came first; b->c waits for the next frame
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "c");
    a->SetBool("on", false);
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "d");
}

TEST_F(AnimFixture, BrokenPiecesOfAControllerAreLeftOutWithALineEach) {
    anim::Controller c("typos");
    c.Bool("ok");
    c.Bool("ok");
    c.State({.name = "idle"});
    c.State({.name = "idle"});
    c.State({.name = "moved", .tracks = {MoveX(0, 1, 1), {.target = "", .property = anim::Property::Active,
                                                          .keys = {{0, false}}}}});
    c.Transition({.from = "idle", .to = "mvoed", .when = {{"ok"}}});
    c.Transition({.from = "idle", .to = "moved", .when = {{"okk"}}});
    c.Transition({.from = "idle", .to = "moved", .when = {{"ok"}}});
    auto built = c.Build();
    EXPECT_EQ(log.size(), 5u);  // twice-declared parameter and state, self-hiding track, two transitions
    EXPECT_EQ(built->stateCount(), 2);

    GameObject* o = rt.NewObject("o");
    auto* a = o->AddComponent<anim::Animator>(built);
    a->SetBool("ok", true);
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "moved");
    EXPECT_TRUE(o->activeSelf());
}
