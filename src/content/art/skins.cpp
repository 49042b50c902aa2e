// The avatar rig: root (animator) > "model" (squashed and stretched about the feet) > "body" (tagged "body",
// the looks) > "eyes" (blinks); plus the shared squash-and-stretch controller and the rainbow's colour cycle.
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "content/art/art.hpp"
#include "content/art/skins.hpp"
#include "host/anim/animator.hpp"

namespace content::art {

namespace {
using host::anim::Ease;
using host::anim::Property;

// Motion tunings (seconds, scale factors, degrees).
constexpr float kIdlePeriod = 2.4f;
// One bounce of the run, so this also sets the rate of the hop: nearly four a second.
constexpr float kRunPeriod = 0.26f;
constexpr float kRunLean = 9;          // forward lean while running (top toward -x)
constexpr float kJumpLength = 0.62f;   // take-off squash, flight stretch, landing squash, settle
constexpr float kBlinkAt = 2.0f;

// One controller is built on first use and shared by the avatars. Its tracks find objects by path
// from the root, such as "model/body/eyes", so renaming or moving a child in BuildSkinModel means
// changing the targets here.
std::shared_ptr<const host::anim::Controller> AvatarController() {
    static const auto built = [] {
        host::anim::Controller c("avatar");
        c.Bool("isStart");
        c.Trigger("jump");
        // The eyes stay open until 2.0 s, close to a tenth of their height by 2.06 and are open
        // again at 2.14. This fits inside the 2.4 s idle loop, so there is one blink per loop; the
        // run and jump states do not use the track.
        const host::anim::Track blink{.target = "model/body/eyes",
                                      .property = Property::LocalScale,
                                      .keys = {{0, Vec3(1)},
                                               {kBlinkAt, Vec3(1)},
                                               {kBlinkAt + 0.06f, Vec3(1, 0.1f, 1)},
                                               {kBlinkAt + 0.14f, Vec3(1)}}};
        // The first and last keys of each track are equal, so the loop restarts without a jump.
        // The breath bottoms out halfway, while the sway reaches 4 degrees one way at a quarter
        // and the other way at three quarters.
        c.State({.name = "idle",
                 .duration = kIdlePeriod,
                 .loop = true,
                 .tracks = {{.target = "model",
                             .property = Property::LocalScale,
                             .keys = {{0, Vec3(1), Ease::EaseInOut},
                                      {kIdlePeriod * 0.5f, Vec3(1.05f, 0.95f, 1.05f), Ease::EaseInOut},
                                      {kIdlePeriod, Vec3(1)}}},
                            {.target = "model",
                             .property = Property::LocalEuler,
                             .keys = {{0, Vec3(0, 0, 0), Ease::EaseInOut},
                                      {kIdlePeriod * 0.25f, Vec3(4, 0, 0), Ease::EaseInOut},
                                      {kIdlePeriod * 0.75f, Vec3(-4, 0, 0), Ease::EaseInOut},
                                      {kIdlePeriod, Vec3(0, 0, 0)}}},
                            blink}});
        // The squash falls on the ground contact and the stretch on the top of the hop. The
        // position keys replace the model's own position, so they include its resting y of -1:
        // -0.88 is a hop of 0.12. If that rest position changes in BuildSkinModel, these keys must
        // follow.
        c.State({.name = "run",
                 .duration = kRunPeriod,
                 .loop = true,
                 .tracks = {{.target = "model",
                             .property = Property::LocalScale,
                             .keys = {{0, Vec3(1.08f, 0.92f, 1.08f), Ease::EaseOut},
                                      {kRunPeriod * 0.5f, Vec3(0.97f, 1.04f, 0.97f), Ease::EaseIn},
                                      {kRunPeriod, Vec3(1.08f, 0.92f, 1.08f)}}},
                            {.target = "model",
                             .property = Property::LocalPosition,
                             .keys = {{0, Vec3(0, -1, 0), Ease::EaseOut},
                                      {kRunPeriod * 0.5f, Vec3(0, -0.88f, 0), Ease::EaseIn},
                                      {kRunPeriod, Vec3(0, -1, 0)}}},
                            {.target = "model",
                             .property = Property::LocalEuler,
                             .keys = {{0, Vec3(0, 0, kRunLean)}}}}});
        // Plays once. It begins and ends at the plain scale and at the running lean, so it blends
        // back into the run smoothly. The inner keys are in fixed seconds up to 0.45, so
        // kJumpLength has to stay above that to keep the keys in order.
        c.State({.name = "jump",
                 .duration = kJumpLength,
                 .tracks = {{.target = "model",
                             .property = Property::LocalScale,
                             .keys = {{0, Vec3(1), Ease::EaseOut},
                                      {0.05f, Vec3(1.32f, 0.66f, 1.32f), Ease::EaseOut},
                                      {0.14f, Vec3(0.8f, 1.28f, 0.8f), Ease::EaseInOut},
                                      {0.34f, Vec3(0.96f, 1.05f, 0.96f), Ease::EaseIn},
                                      {0.45f, Vec3(1.22f, 0.8f, 1.22f), Ease::EaseOut},
                                      {kJumpLength, Vec3(1)}}},
                            {.target = "model",
                             .property = Property::LocalEuler,
                             .keys = {{0, Vec3(0, 0, kRunLean), Ease::EaseOut},
                                      {0.14f, Vec3(0, 0, -6), Ease::EaseInOut},
                                      {0.4f, Vec3(0, 0, 14), Ease::EaseOut},
                                      {kJumpLength, Vec3(0, 0, kRunLean)}}}}});
        c.Transition({.from = "idle", .to = "run", .when = {{"isStart", true}}, .blend = 0.12f});
        c.Transition({.from = "run", .to = "idle", .when = {{"isStart", false}}, .blend = 0.2f});
        // A jump may start from any state, the jump itself included, so a second trigger in the
        // air restarts the squash instead of waiting for the first to end. The short blend keeps
        // the take-off crisp.
        c.Transition({.from = host::anim::kAnyState, .to = "jump", .when = {{"jump"}}, .blend = 0.03f,
                      .canTransitionToSelf = true});
        // Both ways out wait for the end of the clip, so the landing is shown in full. Between
        // them they cover both values of isStart, so the jump state cannot be left without an
        // exit.
        c.Transition({.from = "jump", .to = "run", .when = {{"isStart", true}}, .exitTime = 1.0f, .blend = 0.08f});
        c.Transition({.from = "jump", .to = "idle", .when = {{"isStart", false}}, .exitTime = 1.0f, .blend = 0.15f});
        return c.Build();
    }();
    return built;
}

// The rainbow's colour cycle on its tinted part.
std::shared_ptr<const host::anim::Controller> HueCycle() {
    static const auto built = [] {
        constexpr Color kBands[] = {Color::Bytes(255, 86, 86),  Color::Bytes(255, 170, 60), Color::Bytes(255, 232, 80),
                                    Color::Bytes(110, 224, 110), Color::Bytes(90, 170, 255), Color::Bytes(190, 120, 255)};
        constexpr float kStep = 0.35f;
        // No target is named: the track acts on the object that carries the animator, which is the
        // "hue" child itself.
        host::anim::Track t{.property = Property::Color};
        // Seven keys for six colours: the last, at 2.1 s, repeats the first through the remainder,
        // so the cycle fades from violet back to red instead of snapping.
        for (int i = 0; i <= 6; ++i) t.keys.push_back({kStep * i, kBands[i % 6], Ease::EaseInOut});
        host::anim::Controller c("huecycle");
        c.State({.name = "cycle", .loop = true, .tracks = {t}});
        return c.Build();
    }();
    return built;
}

// Builds one eye looking along -x, then places it twice, either side of the middle, with opposite
// splay. The origin stays between the eyes, which lets the blink squash them about their own
// height.
MeshKit EyesMesh(const EyeStyle& e) {
    MeshKit one;
    const float r = e.size;
    one.Add(SphereM(r, e.white, 4, 8), Vec3(0), Vec3(0), Vec3(0.55f, 1, 0.88f));
    // The flattened white reaches 0.55 r forward and the pupil 0.62 r, so the pupil shows as a
    // thin bulge in front. A smaller offset would bury it. The glint is set further forward still,
    // at the same side of both eyes, since it is not mirrored.
    one.Add(SphereM(r * 0.6f, e.pupil, 4, 8), Vec3(-r * 0.32f, -r * 0.08f, 0), Vec3(0), Vec3(0.5f, 1.0f, 0.9f));
    one.Add(SphereM(r * 0.2f, e.white, 2, 6), Vec3(-r * 0.55f, r * 0.3f, -r * 0.22f));
    MeshKit both;
    both.Add(one, Vec3(0, 0, e.spacing), Vec3(0, e.splay, 0));
    both.Add(one, Vec3(0, 0, -e.spacing), Vec3(0, -e.splay, 0));
    return both;
}

void Shift(MeshKit& kit, float dy) {
    for (auto& v : kit.data.vertices) v.position.y += dy;
}

// Indices not listed, including ones out of range, go to CreatureLook.
SkinLook LookOf(int index) {
    switch (index) {
        case 0: case 1: case 7: case 14: return BirdLook(index);
        case 9: case 12: case 18: case 19: return ThingLook(index);
        default: return CreatureLook(index);
    }
}
}  // namespace

host::GameObject* BuildSkinModel(host::TemplateLibrary& lib, int index) {
    SkinLook look = LookOf(index);
    // Custom eyes win over the styled ones; with neither, the kit stays empty.
    MeshKit eyes = !look.customEyes.empty() ? look.customEyes : look.eyes.show ? EyesMesh(look.eyes) : MeshKit{};

    // Settle the lowest point at exactly 1.0 below the root.
    float low = 1e9f;
    // The glow, glass and hue parts count too, since one of them may be the lowest. Empty kits are
    // skipped because they have no bounds to measure.
    for (const MeshKit* k : {&look.body, &look.glow, &look.glass, &look.hue})
        if (!k->empty()) low = std::min(low, MeshBounds(k->data).min.y);
    // The eyes are modelled about their own centre, so its height is added to compare them with
    // the other parts.
    if (!eyes.empty()) low = std::min(low, MeshBounds(eyes.data).min.y + look.eyes.centre.y);
    const float dy = -1.0f - low;
    // With a lowest point of -0.8, dy is -0.2 and the feet land on -1.0. The eyes are not shifted
    // here; they get the same dy through their object's position below.
    for (MeshKit* k : {&look.body, &look.glow, &look.glass, &look.hue}) Shift(*k, dy);

    host::GameObject* root = lib.NewObject("skin" + std::to_string(index));
    host::GameObject* model = lib.NewObject("model", root);
    // This puts the model's pivot at the feet, so scaling it squashes toward the ground. The
    // body's +1 cancels the offset, and the meshes keep the root's coordinates.
    model->transform().SetLocalPosition(Vec3(0, -1, 0));
    host::GameObject* body = lib.NewObject("body", model);
    body->SetTag("body");
    body->transform().SetLocalPosition(Vec3(0, 1, 0));
    if (!look.body.empty()) AttachMesh(body, look.body);
    // Parts with another material or an animation of their own need separate children; the plain
    // body mesh sits on the body itself.
    if (!look.glow.empty()) MeshChild(lib, body, "glow", look.glow, {.emissive = true});
    if (!look.hue.empty()) {
        host::GameObject* hue = MeshChild(lib, body, "hue", look.hue);
        hue->AddComponent<host::anim::Animator>(HueCycle());
    }
    // Every avatar has an "eyes" child (the blink's target), empty for the few without eyes.
    host::GameObject* eyesObject = lib.NewObject("eyes", body);
    // The vertices stay about the eyes' centre and the object is moved instead. Shifting the
    // vertices would move the pivot, and a blink would slide the eyes up or down.
    eyesObject->transform().SetLocalPosition(look.eyes.centre + Vec3(0, dy, 0));
    if (!eyes.empty()) AttachMesh(eyesObject, eyes, {.emissive = look.customEyesGlow});
    if (!look.glass.empty()) MeshChild(lib, body, "glass", look.glass, {.emissive = look.glassGlow, .transparent = true});
    root->AddComponent<host::anim::Animator>(AvatarController());
    root->AddComponent<FaceCameraAtStart>();
    return root;
}

host::GameObject* BuildQuestionMark(host::TemplateLibrary& lib) {
    const Color face = Color::Bytes(246, 244, 255), edge = Color::Bytes(176, 170, 214);
    constexpr float kTube = 0.2f, kArc = 0.48f;
    MeshKit k;
    // The hook: tube segments along an arc over the top (in the yz plane, read from -x), then the stem and dot.
    const Vec3 centre(0, 0.42f, 0);
    constexpr int kSegments = 9;
    // Point i of the hook, on an arc from 200 degrees over the top to -50 in nine steps of about
    // 28. It starts at y 0.26, z 0.45 and ends at y 0.05, z -0.31, where the stem takes over.
    auto at = [&](int i) {
        float a = glm::radians(200.0f - 250.0f * i / kSegments);
        return centre + Vec3(0, std::sin(a), -std::cos(a)) * kArc;
    };
    for (int i = 0; i < kSegments; ++i) {
        Vec3 a = at(i), b = at(i + 1);
        // Straight tubes leave wedges at the bends, so they are made 0.02 longer than the gap and
        // a ball of the same radius fills each joint. The loop puts a ball at the far end of a
        // tube; the one after it closes the open start.
        k.Along(CylM(kTube, glm::length(b - a) + 0.02f, face, 8), (a + b) * 0.5f, b - a);
        k.Add(SphereM(kTube, face, 4, 8), b);
    }
    k.Add(SphereM(kTube, face, 4, 8), at(0));
    const Vec3 hookEnd = at(kSegments), stemEnd(0, -0.28f, 0);
    k.Along(CylM(kTube, glm::length(stemEnd - hookEnd), face, 8), (hookEnd + stemEnd) * 0.5f, stemEnd - hookEnd);
    k.Add(SphereM(kTube, face, 4, 8), stemEnd);
    k.Add(SphereM(0.26f, face, 5, 10), Vec3(0, -0.74f, 0));
    // Faces turned toward +x, away from the reader, take the darker edge colour.
    Paint(k.data, [&](Vec3, Vec3 n, Color c) { return n.x > 0.3f ? edge : c; });
    // Sets the lowest point at -1.0, as for the avatars. The dot already reaches -0.74 - 0.26 =
    // -1.0, so the shift is close to zero with these sizes and matters when they change.
    const float dy = -1.0f - MeshBounds(k.data).min.y;
    for (auto& v : k.data.vertices) v.position.y += dy;
    host::GameObject* root = lib.NewObject("questionMark");
    MeshChild(lib, root, "model", k);
    return root;
}

}  // namespace content::art
