// Tracks and their values: easing mid-way through a state, hold versus loop, cross-fades (and interrupted
// ones), colour, alpha and visibility targets, channels.
#include "fixture.hpp"

#include "host/scene3d.hpp"
#include "host/ui/widgets.hpp"

using namespace animtest;
using anim::Ease;

// The inputs -3 and 7 check that time outside 0..1 is clamped. BackOut and ElasticOut may pass 1
// on the way but still have to end on it.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : {Ease::Linear, Ease::EaseIn, Ease::EaseOut, Ease::EaseInOut, Ease::BackOut, Ease::ElasticOut,
                   Ease::BounceOut, Ease::Step}) {
        EXPECT_NEAR(anim::Evaluate(e, 0), 0, 1e-6) << static_cast<int>(e);
        EXPECT_NEAR(anim::Evaluate(e, 1), 1, 1e-6) << static_cast<int>(e);
        EXPECT_NEAR(anim::Evaluate(e, -3), 0, 1e-6) << static_cast<int>(e);
        EXPECT_NEAR(anim::Evaluate(e, 7), 1, 1e-6) << static_cast<int>(e);
    }
}

TEST_F(AnimFixture, ValueHalfWayThroughATimedStateFollowsItsEase) {
    struct Case {
        Ease ease;
        float halfway;  // x at half of a 0 -> 10 move
    };
    // EaseIn and EaseOut are cubic: 0.5 cubed is 0.125, giving 1.25, and 1 - 0.125 gives 8.75.
    // BackOut and ElasticOut are past 10 at this point because they overshoot, and Step stays at 0
    // until the end.
    const Case cases[] = {
        {Ease::Linear, 5},       {Ease::EaseIn, 1.25f},        {Ease::EaseOut, 8.75f},
        {Ease::EaseInOut, 5},    {Ease::Step, 0},              {Ease::BackOut, 10.8769f},
        {Ease::ElasticOut, 10.15625f}, {Ease::BounceOut, 7.65625f},
    };
    for (const Case& k : cases) {
        anim::Controller c("slide");
        c.Trigger("go");
        c.State({.name = "rest"});
        c.State({.name = "move", .duration = 1, .tracks = {MoveX(0, 10, 1, k.ease)}});
        c.Transition({.from = "rest", .to = "move", .when = {{"go"}}});
        GameObject* o = rt.NewObject("o");
        auto* a = Animated(o, c);
        Frames(2);
        EXPECT_EQ(X(o), 0);  // "rest" has no tracks: nothing is written
        a->SetTrigger("go");
        Frames(1);  // enters "move" at its start
        EXPECT_NEAR(X(o), 0, 1e-5);
        // Eight frames of 1/16 s after the entry frame make exactly half of the one-second state.
        Frames(8);
        EXPECT_FLOAT_EQ(a->StateTime(), 0.5f);
        EXPECT_NEAR(X(o), k.halfway, 1e-3) << "ease " << static_cast<int>(k.ease);
        // Twenty frames after entry is 1.25 s, past the end of the state, so the last key must
        // hold.
        Frames(12);
        EXPECT_NEAR(X(o), 10, 1e-5);
        rt.DestroyImmediate(o);
    }
}

TEST_F(AnimFixture, HoldKeepsTheLastFrameLoopStartsOver) {
    for (bool loop : {false, true}) {
        anim::Controller c("bob");
        c.State({.name = "s", .duration = 1, .loop = loop, .tracks = {MoveX(0, 10, 1)}});
        GameObject* o = rt.NewObject("o");
        Animated(o, c);
        // At 1.25 s the held state stays on its last key, 10, while the looping one has wrapped to
        // 0.25 s and reads 2.5.
        Frames(20);  // 1.25 s
        EXPECT_NEAR(X(o), loop ? 2.5f : 10.0f, 1e-4) << "loop " << loop;
        rt.DestroyImmediate(o);
    }
}

TEST_F(AnimFixture, SpeedAndDurationScaleTheClip) {
    anim::Controller c("fast");
    // Keys end at 0.5 s, the state lasts 1 s at double speed: the move is done after 0.25 s and holds.
    c.State({.name = "s", .duration = 1, .speed = 2, .tracks = {MoveX(0, 10, 0.5f)}});
    c.State({.name = "next"});
    // There is no parameter condition: the exit time alone takes this transition.
    c.Transition({.from = "s", .to = "next", .exitTime = 1.0f});
    GameObject* o = rt.NewObject("o");
    auto* a = Animated(o, c);
    // Two frames are 0.125 s of real time and 0.25 s of clip, half-way to the key at 0.5 s.
    Frames(2);
    EXPECT_NEAR(X(o), 5, 1e-4);
    // Six frames in all are 0.75 s of clip: past the last key, so x holds at 10, but short of the
    // exit time.
    Frames(4);
    EXPECT_NEAR(X(o), 10, 1e-4);
    EXPECT_EQ(a->CurrentState(), "s");
    Frames(2);  // 0.5 s of real time = 1 s of clip
    EXPECT_EQ(a->CurrentState(), "next");
}

TEST_F(AnimFixture, BlendCrossFadesAndAnInterruptedBlendDoesNotJump) {
    anim::Controller c("fade");
    c.Trigger("go");
    c.Trigger("back");
    // Both keys of each MoveX here sit at time 0, so the two states are fixed poses. During a
    // fade, x then depends on the blend weight alone: half-way between 0 and 10 is 5.
    c.State({.name = "left", .tracks = {MoveX(0, 0, 0)}});
    c.State({.name = "right",
             .tracks = {MoveX(10, 10, 0),
                        {.property = anim::Property::LocalScale, .keys = {{0, 3.0f}}}}});
    c.Transition({.from = "left", .to = "right", .when = {{"go"}}, .blend = 0.5f});
    c.Transition({.from = "right", .to = "left", .when = {{"back"}}, .blend = 0.5f});
    GameObject* o = rt.NewObject("o");
    auto* a = Animated(o, c);
    Frames(1);
    a->SetTrigger("go");
    // The frame that takes the transition starts the fade at weight 0, so x has not moved yet.
    Frames(1);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_NEAR(X(o), 0, 1e-5);
    Frames(4);  // a quarter second: half-way
    EXPECT_NEAR(X(o), 5, 1e-4);
    // "left" does not animate the scale: it fades in from where it was.
    EXPECT_NEAR(o->transform().localScale().x, 2, 1e-4);
    // Eight frames after the start make the full 0.5 s, so the fade is over and only "right"
    // counts.
    Frames(4);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_NEAR(X(o), 10, 1e-5);
    EXPECT_NEAR(o->transform().localScale().y, 3, 1e-5);

    // Turned back half-way through a fade, the value carries on from where it was. ("left" leaves the scale
    // alone: it returns to its rest value.)
    a->SetTrigger("back");
    Frames(5);  // the fade starts on the first of them
    // An ASSERT, because the check for a jump below means something only if the fade really stands
    // half-way here.
    ASSERT_NEAR(X(o), 5, 1e-4);
    EXPECT_NEAR(o->transform().localScale().x, 2, 1e-4);
    a->SetTrigger("go");
    float before = X(o);
    // This frame starts a new fade at weight 0, so x must equal the blended 5 it starts from.
    // Starting from the pose of "left" would make it jump to 0.
    Frames(1);
    EXPECT_NEAR(X(o), before, 1e-4);
    // Eight more frames complete the new fade, which takes its full 0.5 s although it started
    // half-way.
    Frames(8);
    EXPECT_NEAR(X(o), 10, 1e-4);
}

TEST_F(AnimFixture, PropertiesTheNewStateLeavesAloneReturnToRest) {
    anim::Controller c("button");
    c.Bool("isPressed");
    c.Bool("smooth");
    c.State({.name = "idle"});
    c.State({.name = "pressed",
             .tracks = {{.property = anim::Property::LocalScale, .keys = {{0, 0.9f}}},
                        {.target = "glow", .property = anim::Property::Active, .keys = {{0, true}}}}});
    c.Transition({.from = "idle", .to = "pressed", .when = {{"isPressed", true}}});
    // The two ways back differ only in "smooth", which picks a cut or a half-second fade. Their
    // conditions exclude each other, so their order does not matter.
    c.Transition({.from = "pressed", .to = "idle", .when = {{"isPressed", false}, {"smooth", false}}});
    c.Transition({.from = "pressed", .to = "idle", .when = {{"isPressed", false}, {"smooth", true}}, .blend = 0.5f});
    GameObject* button = rt.NewObject("button");
    GameObject* glow = rt.NewObject("glow", button);
    // Hidden beforehand, so returning to rest means hiding the glow again.
    glow->SetActive(false);
    auto* a = Animated(button, c);
    const auto scale = [&] { return button->transform().localScale().x; };

    a->SetBool("isPressed", true);
    Frames(1);
    EXPECT_FLOAT_EQ(scale(), 0.9f);
    EXPECT_TRUE(glow->activeSelf());
    a->SetBool("isPressed", false);  // a cut: back at once
    // The cut takes one frame, and the scale has to be exactly 1: the rest value itself, not a
    // blend that comes near it.
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "idle");
    EXPECT_EQ(scale(), 1);
    EXPECT_FALSE(glow->activeSelf());

    a->SetBool("smooth", true);
    a->SetBool("isPressed", true);
    Frames(1);
    a->SetBool("isPressed", false);
    // The first frame starts the fade and four more bring it half-way, so the scale is midway
    // between 0.9 and 1. Visibility cannot be blended, so the glow stays on until the fade ends.
    Frames(5);  // half-way: still shown while it fades
    EXPECT_NEAR(scale(), 0.95f, 1e-5);
    EXPECT_TRUE(glow->activeSelf());
    // Nine frames after the release the 0.5 s fade is complete, and both properties are at rest.
    Frames(4);
    EXPECT_EQ(scale(), 1);
    EXPECT_FALSE(glow->activeSelf());
}

TEST_F(AnimFixture, EulerTrackTurnsPerComponentAndChannelsLeaveTheRest) {
    anim::Controller c("wobble");
    c.State({.name = "s",
             .duration = 1,
             .tracks = {{.property = anim::Property::LocalEuler, .keys = {{0, Vec3(0, 0, -20)}, {1, Vec3(0, 0, 20)}}},
                        {.property = anim::Property::LocalPosition, .keys = {{0, Vec3(0, 0, 0)}, {1, Vec3(0, 4, 0)}},
                         .channels = anim::Y}}});
    GameObject* o = rt.NewObject("o");
    // The track writes only y, so the 7 and the 9 must survive it.
    o->transform().SetLocalPosition({7, 0, 9});
    Animated(o, c);
    // A quarter of the way from -20 to 20 is -10, which is read back as 350 degrees. A turn by the
    // components goes through 0, and y reaches 4 * 0.25 = 1.
    Frames(4);
    EXPECT_NEAR(o->transform().localEulerAngles().z, 360 - 10, 1e-3);
    EXPECT_NEAR(glm::distance(o->transform().localPosition(), Vec3(7, 1, 9)), 0, 1e-5);
}

// The same controller runs against three kinds of component. The track names just the object
// "face", so the animator has to find out which component there holds the colour.
TEST_F(AnimFixture, ColorTrackPaintsAnImageATextOrAMesh) {
    enum Kind { kImage, kText, kMesh };
    for (Kind kind : {kImage, kText, kMesh}) {
        anim::Controller c("flash");
        c.State({.name = "s",
                 .duration = 1,
                 .tracks = {{.target = "face",
                             .property = anim::Property::Color,
                             .keys = {{0, host::Color::White()}, {1, host::Color(1, 0, 0, 0)}}}}});
        GameObject* root = rt.NewObject("root");
        GameObject* face = rt.NewObject("face", root);
        // Points into the component added below, so it may be read only until the root is
        // destroyed at the end of the pass.
        host::Color* color = nullptr;
        if (kind == kImage) color = &face->AddComponent<host::ui::Image>()->color;
        if (kind == kText) color = &face->AddComponent<host::ui::Text>()->color;
        if (kind == kMesh) color = &face->AddComponent<host::MeshRenderer>()->material.color;
        Animated(root, c);
        // Half of the one-second state: white and transparent red meet at (1, 0.5, 0.5, 0.5), so
        // alpha is blended together with the colour.
        Frames(8);
        EXPECT_TRUE(host::Approximately(*color, host::Color(1, 0.5f, 0.5f, 0.5f))) << "kind " << kind;
        rt.DestroyImmediate(root);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(AnimFixture, AlphaFadesAGroupElseTheColour) {
    anim::Controller c("fade");
    const auto fade = [](std::string target) {
        return anim::Track{.target = std::move(target), .property = anim::Property::Alpha, .keys = {{0, 1}, {1, 0}}};
    };
    c.State({.name = "s", .duration = 1, .tracks = {fade("panel"), fade("label")}});
    GameObject* root = rt.NewObject("root");
    GameObject* panel = rt.NewObject("panel", root);
    // The panel has both a group and an image. The group's alpha takes the fade and the image's
    // own colour must stay white.
    auto* group = panel->AddComponent<host::ui::Group>();
    auto* panelImage = panel->AddComponent<host::ui::Image>();
    // The label has no group, so the fade goes to the alpha of its text colour and leaves red,
    // green and blue alone.
    auto* label = rt.NewObject("label", root)->AddComponent<host::ui::Text>();
    label->color = host::Color(0.2f, 0.4f, 0.6f, 1);
    Animated(root, c);
    // Four frames are a quarter of the way from 1 to 0, which is 0.75.
    Frames(4);
    EXPECT_NEAR(group->alpha, 0.75f, 1e-5);
    EXPECT_EQ(panelImage->color, host::Color::White());
    EXPECT_TRUE(host::Approximately(label->color, host::Color(0.2f, 0.4f, 0.6f, 0.75f)));
}

TEST_F(AnimFixture, ActiveTrackShowsAndHidesAChild) {
    anim::Controller c("curtain");
    c.Bool("open");
    c.State({.name = "closed", .tracks = {{.target = "cloth", .property = anim::Property::Active, .keys = {{0, true}}}}});
    // Visible for the half-second slide, then hidden.
    c.State({.name = "open",
             .duration = 0.5f,
             .tracks = {{.target = "cloth", .property = anim::Property::Active, .keys = {{0, true}, {0.5f, false}}},
                        MoveX(0, 540, 0.5f, Ease::EaseIn, "cloth")}});
    c.Transition({.from = "closed", .to = "open", .when = {{"open"}}});
    c.Transition({.from = "open", .to = "closed", .when = {{"open", false}}});
    GameObject* curtain = rt.NewObject("curtain");
    GameObject* cloth = rt.NewObject("cloth", curtain);
    cloth->SetActive(false);
    auto* a = Animated(curtain, c);
    // The cloth was hidden by hand, and the key at time 0 in "closed" shows it on the first frame.
    Frames(1);
    EXPECT_TRUE(cloth->activeSelf());
    a->SetBool("open", true);
    // One frame to enter "open" and four more make 0.25 s, half-way through the slide. The cloth
    // is still shown and already moving.
    Frames(5);
    EXPECT_TRUE(cloth->activeSelf());
    EXPECT_GT(X(cloth), 0);
    // Eight frames after entry the state reaches 0.5 s, where the second key hides the cloth. The
    // slide's last key falls at the same time, so x has to arrive at 540 although the cloth is
    // hidden.
    Frames(4);
    EXPECT_FALSE(cloth->activeSelf());
    EXPECT_TRUE(curtain->activeInHierarchy());
    EXPECT_NEAR(X(cloth), 540, 1e-3);  // a hidden target is still written
    a->SetBool("open", false);
    // Entering "closed" again applies its key at time 0, which brings the cloth back in a single
    // frame.
    Frames(1);
    EXPECT_TRUE(cloth->activeSelf());
}
