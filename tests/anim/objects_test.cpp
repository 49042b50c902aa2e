// Animators as components of the scene: unknown parameters, copies, inactive objects, replaced targets, life
// without a system, a system made late, controller swaps and objects removed while animating.
#include "fixture.hpp"

using namespace animtest;

namespace {
// The lid moves 10 units in one second, so its x tells the time spent in "opening". "closed" has
// no tracks, so on the way back the lid returns to its rest place instead of being driven there.
anim::Controller Capsule() {
    anim::Controller c("capsule");
    c.Bool("open");
    c.State({.name = "closed"});
    c.State({.name = "opening", .duration = 1, .tracks = {MoveX(0, 10, 1, anim::Ease::Linear, "lid")}});
    c.Transition({.from = "closed", .to = "opening", .when = {{"open"}}});
    c.Transition({.from = "opening", .to = "closed", .when = {{"open", false}}});
    return c;
}

// The child must exist: the result of Find is used without a check.
GameObject* Child(GameObject* o, const char* name) { return o->transform().Find(name)->gameObject(); }

// Destroys its victim the moment its own object awakes, which lets a test remove an object from
// inside an animator's own update.
struct Remover : host::Behaviour {
    host::Ref<GameObject> victim;
    void Awake() override {
        if (victim) host::DestroyImmediate(victim.get());
    }
};
}  // namespace

TEST_F(AnimFixture, UnknownParameterLogsOnceAndChangesNothing) {
    anim::Controller c("button");
    c.Bool("isPressed");
    c.Trigger("tap");
    c.State({.name = "idle"});
    c.State({.name = "pressed"});
    c.Transition({.from = "idle", .to = "pressed", .when = {{"isPressed"}}});
    auto* a = Animated(rt.NewObject("button"), c);

    // The name is misspelt on purpose.
    a->SetBool("isPresed", true);
    EXPECT_EQ(log.size(), 1u);
    a->SetBool("isPresed", true);  // every frame, say: still one line
    EXPECT_FALSE(a->GetBool("isPresed"));
    EXPECT_EQ(log.size(), 1u);
    a->SetTrigger("isPressed");  // a bool is not a trigger
    a->Play("nowhere");
    // One line for the misspelt name, one for setting a bool as a trigger and one for the unknown
    // state.
    EXPECT_EQ(log.size(), 3u);
    Frames(2);
    EXPECT_EQ(a->CurrentState(), "idle");
    EXPECT_FALSE(a->HasParameter("isPresed"));
    EXPECT_TRUE(a->HasParameter("tap"));
    using P = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(a->Parameters(), (P{{"isPressed", false}, {"tap", false}}));
    a->SetTrigger("tap");
    // No transition uses "tap" and no frame has run since it was set, so the trigger is still
    // pending and reads true.
    EXPECT_EQ(a->Parameters(), (P{{"isPressed", false}, {"tap", true}}));

    // An animator without a controller: the same, and it never moves.
    auto* bare = rt.NewObject("bare")->AddComponent<anim::Animator>();
    bare->SetTrigger("tap");
    Frames(1);
    EXPECT_EQ(bare->CurrentState(), "");
    EXPECT_TRUE(bare->Parameters().empty());
    // The animator without a controller added one line to the earlier three, for its unknown
    // "tap".
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(AnimFixture, CopyKeepsParametersAndStateAndAnimatesItsOwnChildren) {
    // The original is made among the templates, which the frames do not animate. That is why its
    // lid stays at 0 and its state stays "closed" below, although "open" is set on it.
    GameObject* proto = rt.templates().NewObject("capsule");
    GameObject* protoLid = rt.templates().NewObject("lid", proto);
    auto* protoAnim = proto->AddComponent<anim::Animator>(Capsule().Build());
    protoAnim->SetBool("open", true);

    GameObject* first = rt.Instantiate(proto);
    GameObject* second = rt.Instantiate(proto);
    EXPECT_TRUE(first->GetComponent<anim::Animator>()->GetBool("open"));
    // The first of the five frames enters "opening" at time 0; the other four add 4/16 = 0.25 s,
    // which puts the lid at 2.5.
    Frames(5);  // opens on the first frame, then a quarter second
    EXPECT_NEAR(X(Child(first, "lid")), 2.5f, 1e-5);
    EXPECT_NEAR(X(Child(second, "lid")), 2.5f, 1e-5);
    EXPECT_EQ(X(protoLid), 0);
    EXPECT_EQ(protoAnim->CurrentState(), "closed");

    // A copy of a live object takes over its state and time, and moves its own lid only.
    auto* firstAnim = first->GetComponent<anim::Animator>();
    GameObject* third = rt.Instantiate(first);
    auto* thirdAnim = third->GetComponent<anim::Animator>();
    EXPECT_EQ(thirdAnim->CurrentState(), "opening");
    EXPECT_FLOAT_EQ(thirdAnim->StateTime(), 0.25f);
    // With the first animator stopped, four more frames take the second and third lids from 2.5 to
    // 5 and leave the first at 2.5. A copy that still drove the original's lid would show here.
    firstAnim->enabled = false;
    Frames(4);
    EXPECT_NEAR(X(Child(first, "lid")), 2.5f, 1e-5);
    EXPECT_NEAR(X(Child(third, "lid")), 5.0f, 1e-5);
    EXPECT_NEAR(X(Child(second, "lid")), 5.0f, 1e-5);
    // Its lid's rest place is the original's, not where the lid was when copied.
    thirdAnim->SetBool("open", false);
    // The transition has no blend, so one frame is enough to put the lid back at rest. Had the
    // copy taken its lid's place at copy time as rest, x would be 2.5. The second capsule goes on
    // opening, from 5 to 5.625.
    Frames(1);
    EXPECT_EQ(X(Child(third, "lid")), 0);
    EXPECT_NEAR(X(Child(second, "lid")), 5.0f + 10 * kDt, 1e-5);
    EXPECT_TRUE(log.empty());
}

TEST_F(AnimFixture, AnimatorOfAnInactiveOrDisabledObjectDoesNotAdvance) {
    anim::Controller c("slow");
    // Ten seconds for ten units makes x equal to the state time, and the state cannot end during
    // the test.
    c.State({.name = "s", .duration = 10, .tracks = {MoveX(0, 10, 10)}});
    GameObject* parent = rt.NewObject("parent");
    GameObject* o = rt.NewObject("o", parent);
    auto* a = Animated(o, c);
    Frames(2);
    // No transition has to be taken first, so both frames count: 2/16 = 0.125 s.
    const float t = a->StateTime(), x = X(o);
    EXPECT_FLOAT_EQ(t, 2 * kDt);

    // Three ways to stop an animator are tried in turn: its own object inactive, its parent
    // inactive, and the component disabled.
    o->SetActive(false);
    Frames(3);
    o->SetActive(true);
    parent->SetActive(false);
    Frames(3);
    parent->SetActive(true);
    a->enabled = false;
    Frames(3);
    // Compared exactly, because over those nine frames nothing may be added at all.
    EXPECT_EQ(a->StateTime(), t);
    EXPECT_EQ(X(o), x);

    a->enabled = true;
    Frames(1);
    // Time resumes where it stopped: the third counted frame gives 3/16 s, with no catching up.
    EXPECT_FLOAT_EQ(a->StateTime(), 3 * kDt);
}

TEST_F(AnimFixture, ReplacedOrLateTargetsAreFound) {
    anim::Controller c("sway");
    c.State({.name = "s",
             .duration = 1,
             .loop = true,
             .tracks = {MoveX(0, 16, 1, anim::Ease::Linear, "model"), MoveX(0, 16, 1, anim::Ease::Linear, "hat")}});
    c.State({.name = "still"});
    GameObject* root = rt.NewObject("avatar");
    GameObject* model = rt.NewObject("model", root);
    Animated(root, c);
    Frames(2);
    // Sixteen units a second is one unit a frame, so x counts the frames run.
    EXPECT_NEAR(X(model), 2, 1e-5);
    ASSERT_EQ(log.size(), 1u);  // no "hat" yet
    EXPECT_NE(log[0].find("hat"), std::string::npos);

    // A skin swap in an Update: the old model stays until the end of the frame, the new one is already there.
    GameObject* fresh = nullptr;
    GameObject* hat = nullptr;
    // When the animators run in this frame, two children named "model" exist, the destroyed one
    // and the new one. The track has to drive the new one.
    rt.NewObject("swapper")->AddComponent<OnNextUpdate>()->run = [&] {
        rt.Destroy(model);
        fresh = rt.NewObject("model", root);
        fresh->transform().SetLocalPosition({-5, 0, 0});
        hat = rt.NewObject("hat", root);
    };
    Frames(1);
    ASSERT_NE(fresh, nullptr);
    // The third frame gives 3 on both: the clip's time was not restarted by the swap, and the
    // track overwrites the -5 set on the new model.
    EXPECT_NEAR(X(fresh), 3, 1e-5);
    EXPECT_NEAR(X(hat), 3, 1e-5);
    EXPECT_EQ(log.size(), 1u);
    // The new model's rest place is its own.
    root->GetComponent<anim::Animator>()->Play("still");
    // "still" has no tracks, so both targets go back to rest: -5 for the new model, as placed
    // before it was first animated, and 0 for the hat.
    Frames(1);
    EXPECT_EQ(X(fresh), -5);
    EXPECT_EQ(X(hat), 0);
}

TEST_F(AnimFixture, ControllerSwapKeepsParametersOfTheSameNameAndKind) {
    anim::Controller walk("walk");
    walk.Bool("grounded").Trigger("jump").Bool("hurt");
    walk.State({.name = "idle"});
    anim::Controller hop("hop");
    // "jump" and "hurt" keep their names but trade kinds with the first controller; "grounded"
    // matches in both.
    hop.Bool("grounded").Bool("jump").Trigger("hurt");
    hop.State({.name = "stand"});
    hop.State({.name = "air"});
    hop.Transition({.from = "stand", .to = "air", .when = {{"grounded", false}}});

    GameObject* o = rt.NewObject("o");
    auto* a = o->AddComponent<anim::Animator>(walk.Build());
    a->SetBool("grounded", true);
    a->SetTrigger("jump");
    a->SetBool("hurt", true);
    // Handed a controller that was never built, the animator builds its own.
    a->controller = std::make_shared<const anim::Controller>(hop);
    // No frame has run since the swap, so the new controller must already be in force when a
    // parameter is read.
    EXPECT_TRUE(a->GetBool("grounded"));
    // Both were set before the swap, but a value does not carry over to a parameter of another
    // kind.
    EXPECT_FALSE(a->GetBool("jump"));
    EXPECT_FALSE(a->GetTrigger("hurt"));
    EXPECT_EQ(a->CurrentState(), "stand");
    // "stand" is left only when "grounded" is false, so the value carried over was holding the
    // animator there until now.
    a->SetBool("grounded", false);
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "air");
}

TEST_F(AnimFixture, ObjectRemovedByAnAwakeItsOwnAnimatorSetOffIsLeftAlone) {
    anim::Controller c("popup");
    c.State({.name = "show",
             .tracks = {{.target = "popup", .property = anim::Property::Active, .keys = {{0, true}}},
                        MoveX(0, 1, 1)}});
    GameObject* root = rt.NewObject("root");
    GameObject* popup = rt.NewObject("popup", root);
    // Hidden before the Remover is added, so that its Awake waits until the track shows the popup.
    // By then the victim has been assigned.
    popup->SetActive(false);
    popup->AddComponent<Remover>()->victim = root;
    GameObject* other = rt.NewObject("other");
    Animated(root, c);
    Animated(other, c);
    host::Ref<GameObject> rootRef(root);
    EXPECT_EQ(anims.animatorCount(), 2u);
    // The first frame's Active track shows the popup, whose Awake destroys the root while the
    // root's animator is being updated. The other animator must still get all three frames, 3/16
    // of a unit.
    Frames(3);
    EXPECT_FALSE(rootRef);
    EXPECT_EQ(anims.animatorCount(), 1u);
    EXPECT_NEAR(X(other), 3 * kDt, 1e-6);
}

// A plain TEST, since the fixture would create an AnimatorSystem. With no system nothing takes the
// transition, so the trigger is never used up.
TEST(AnimatorWithoutSystem, ParametersWorkAndNothingMoves) {
    host::Runtime rt;
    anim::Controller c("slide");
    c.Trigger("go");
    c.State({.name = "rest"});
    c.State({.name = "move", .tracks = {MoveX(0, 10, 1)}});
    c.Transition({.from = "rest", .to = "move", .when = {{"go"}}});
    GameObject* o = rt.NewObject("o");
    auto* a = o->AddComponent<anim::Animator>(c.Build());
    a->SetTrigger("go");
    for (int i = 0; i < 10; ++i) rt.Frame(kDt);
    EXPECT_TRUE(a->GetTrigger("go"));
    EXPECT_EQ(a->CurrentState(), "rest");
    EXPECT_EQ(X(o), 0);
}

TEST(AnimatorSystemMadeLate, TakesTheAnimatorsAlreadyLive) {
    host::Runtime rt;
    anim::Controller c("bob");
    c.State({.name = "s", .tracks = {MoveX(0, 10, 1)}});
    GameObject* a = rt.NewObject("a");
    a->AddComponent<anim::Animator>(c.Build());
    GameObject* b = rt.NewObject("b");
    b->AddComponent<anim::Animator>(c.Build());
    // Made after both animators, so it has to find them itself; the frame below then moves each by
    // 10/16 = 0.625.
    anim::AnimatorSystem system(rt);
    EXPECT_EQ(system.animatorCount(), 2u);
    rt.Frame(kDt);
    EXPECT_NEAR(X(a), 10 * kDt, 1e-6);
    EXPECT_NEAR(X(b), 10 * kDt, 1e-6);
}
