// Decoration templates of the five worlds: the rig (root, lit and glowing parts, spinning parts, the tall
// grass's trigger and sway) and the generators the worlds share (blades, rocks, crystals).
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "content/art/art.hpp"
#include "content/art/decorations.hpp"
#include "host/anim/animator.hpp"
#include "host/physics/rigidbody.hpp"

namespace content::art {

namespace {
using host::anim::Ease;
using host::anim::Property;

// Turns a world's looks into six template objects and holds the mesh generators those looks are
// built from. BuildDecorations picks the DecoSet for the level, and each DecoLook in it passes
// through AddParts, which makes one child per non-empty mesh. Five kinds get a bare root with
// those children; tall grass also gets a pivot, a trigger box and an animator whose controller is
// built once and shared. The generators draw their variation from seeds, so the same arguments
// give the same mesh.
constexpr const char* kWorlds[kLevels] = {"meadow", "desert", "city", "underworld", "light"};
// The order is that of the array BuildDecorations returns, and TallGrass takes its name from index
// 5.
constexpr const char* kKinds[6] = {"grass", "stone", "large", "side", "group", "grasstall"};

// Tall grass: the trigger volume (about the origin) and the sway.
const Vec3 kTallTrigger{2.4f, 3.0f, 2.4f};
// Serves as both the state's duration and the time of its last keys, so the motion ends exactly at
// rest.
constexpr float kSwayLength = 1.1f;
constexpr float kIdleSway = 2.8f;

// The function-local static is built on the first call; later calls return the same shared
// controller. Its tracks find their object by the name "blades", which TallGrass must give to the
// pivot.
std::shared_ptr<const host::anim::Controller> TallGrassController() {
    static const auto built = [] {
        host::anim::Controller c("grasstall");
        c.Trigger("touch");
        // First and last keys are equal, so the loop has no jump. The extremes fall at 0.7 s and
        // 2.1 s of the 2.8 s cycle.
        c.State({.name = "idle",
                 .duration = kIdleSway,
                 .loop = true,
                 .tracks = {{.target = "blades",
                             .property = Property::LocalEuler,
                             .keys = {{0, Vec3(0, 0, 0), Ease::EaseInOut},
                                      {kIdleSway * 0.25f, Vec3(3, 0, 2), Ease::EaseInOut},
                                      {kIdleSway * 0.75f, Vec3(-3, 0, -2), Ease::EaseInOut},
                                      {kIdleSway, Vec3(0, 0, 0)}}}}});
        // A touch bends the blades 30 degrees within 0.12 s, then they swing back through -16 and
        // 7 to rest; the scale track squashes and stretches them meanwhile. Both tracks start and
        // end in the rest pose.
        c.State({.name = "sway",
                 .duration = kSwayLength,
                 .tracks = {{.target = "blades",
                             .property = Property::LocalEuler,
                             .keys = {{0, Vec3(0), Ease::EaseOut},
                                      {0.12f, Vec3(30, 0, 8), Ease::EaseInOut},
                                      {0.42f, Vec3(-16, 0, -5), Ease::EaseInOut},
                                      {0.7f, Vec3(7, 0, 2), Ease::EaseInOut},
                                      {kSwayLength, Vec3(0)}}},
                            {.target = "blades",
                             .property = Property::LocalScale,
                             .keys = {{0, Vec3(1), Ease::EaseOut},
                                      {0.12f, Vec3(1.12f, 0.86f, 1.12f), Ease::EaseInOut},
                                      {0.45f, Vec3(0.96f, 1.05f, 0.96f), Ease::EaseInOut},
                                      {kSwayLength, Vec3(1)}}}}});
        // Self-transition lets a new touch restart a sway that is still playing.
        c.Transition({.from = host::anim::kAnyState, .to = "sway", .when = {{"touch"}}, .blend = 0.04f,
                      .canTransitionToSelf = true});
        // No trigger is listed, so the grass falls back to idle by exit time alone.
        c.Transition({.from = "sway", .to = "idle", .exitTime = 1.0f, .blend = 0.2f});
        return c.Build();
    }();
    return built;
}

// Adds the look's parts as children of `parent` (every part is a child: the track moves a scenery copy's
// children under its piece and drops the emptied root).
void AddParts(host::TemplateLibrary& lib, host::GameObject* parent, const DecoLook& look) {
    if (!look.lit.empty()) MeshChild(lib, parent, "model", look.lit);
    if (!look.glow.empty()) MeshChild(lib, parent, "glow", look.glow, {.emissive = true});
    if (!look.spin.empty()) {
        // The mesh is authored about its own origin and the child stands at spinAt, so it turns in
        // place instead of circling the decoration's origin.
        host::GameObject* spin = MeshChild(lib, parent, "spin", look.spin, {.emissive = look.spinGlow}, look.spinAt);
        auto* s = spin->AddComponent<Spinner>();
        s->axis = look.spinAxis;
        s->degreesPerSecond = look.spinSpeed;
    }
}

// `level` and `kind` index the name tables unchecked; level 0 with kind 1 gives "meadow_stone".
host::GameObject* Decoration(host::TemplateLibrary& lib, int level, int kind, const DecoLook& look) {
    host::GameObject* root = lib.NewObject(std::string(kWorlds[level]) + "_" + kKinds[kind]);
    AddParts(lib, root, look);
    return root;
}

host::GameObject* TallGrass(host::TemplateLibrary& lib, int level, const DecoLook& look) {
    host::GameObject* root = lib.NewObject(std::string(kWorlds[level]) + "_" + kKinds[5]);
    host::GameObject* blades = lib.NewObject("blades", root);
    // The blades are rooted at y 0 of this pivot, so rotating and scaling it hinges them at their
    // roots. The trigger is a sibling and stays still while they sway.
    blades->transform().SetLocalPosition(Vec3(0, kTallBase, 0));
    AddParts(lib, blades, look);
    host::GameObject* trigger = lib.NewObject("trigger", root);
    trigger->SetTag("grasstall");
    auto* box = trigger->AddComponent<host::BoxCollider>();
    box->isTrigger = true;
    box->size = kTallTrigger;
    root->AddComponent<host::anim::Animator>(TallGrassController());
    return root;
}

// Level 0 takes the default branch; the caller has already clamped the range.
DecoSet WorldDecorations(int level) {
    switch (level) {
        case 1: return DesertDecorations();
        case 2: return CityDecorations();
        case 3: return UnderworldDecorations();
        case 4: return LightDecorations();
        default: return MeadowDecorations();
    }
}
}  // namespace

// Each blade gets its own slot around the circle, shifted by at most half a slot so that
// neighbours keep their order. The offsets seed to seed + 3 vary angle, distance, height and lean
// separately. At hash 0 a blade has 0.7 of `height`, at hash 1 all of it. A count of zero yields
// an empty kit.
MeshKit Blades(int count, float height, float spread, Color base, Color tip, std::uint32_t seed, float width) {
    MeshKit kit;
    for (int i = 0; i < count; ++i) {
        float a = glm::two_pi<float>() * (i + 0.5f * Hash01(seed, i)) / count;
        float r = spread * (0.3f + 0.7f * Hash01(seed + 1, i));
        float h = height * (0.7f + 0.3f * Hash01(seed + 2, i));
        float lean = 0.12f + 0.3f * Hash01(seed + 3, i);
        Vec3 foot(std::cos(a) * r, 0, std::sin(a) * r);
        Vec3 dir = glm::normalize(Vec3(std::cos(a) * lean, 1, std::sin(a) * lean));
        MeshData blade = ConeM(width, h, base, 3);
        // p.y is measured from the blade's middle, so the tip colour begins at 60 percent of its
        // length.
        Paint(blade, [&](Vec3 p, Vec3, Color) { return p.y > h * 0.1f ? tip : base; });
        // `dir` has unit length, so moving the centre by h / 2 along it puts the blade's base
        // exactly on `foot`.
        kit.Along(blade, foot + dir * (h * 0.5f), dir, Vec3(1, 1, 0.45f));
    }
    return kit;
}

MeshKit Rock(float radius, Color color, std::uint32_t seed, float flatten, Color top) {
    MeshData rock = SphereM(radius, color, 4, 7);
    Jitter(rock, radius * 0.14f, seed);
    // The default `top` has alpha 0, which leaves the rock in one colour.
    if (top.a > 0) Paint(rock, [&](Vec3, Vec3 n, Color c) { return n.y > 0.75f ? top : c; });
    MeshKit kit;
    // The centre lies at 0.8 of the flattened half-height, so the underside dips a little below y
    // 0 and no gap shows on the ground.
    kit.Add(rock, Vec3(0, radius * flatten * 0.8f, 0), Vec3(0, 360 * Hash01(seed, 99), 0), Vec3(1, flatten, 1));
    return kit;
}

MeshData Crystal(float radius, float height, Color color, int sides) {
    MeshKit kit;
    // The shaft takes 72 percent and the tip the rest: height 0.8 gives 0.576 and 0.224. Both
    // share radius and side count, so their edges meet.
    const float body = height * 0.72f;
    kit.Add(CylM(radius, body, color, sides), Vec3(0, body * 0.5f, 0));
    kit.Add(ConeM(radius, height - body, Shade(color, 1.15f), sides), Vec3(0, body + (height - body) * 0.5f, 0));
    return kit.data;
}

std::array<host::GameObject*, 6> BuildDecorations(host::TemplateLibrary& lib, int level) {
    // Guards the name table: -1 becomes level 0, and anything past the end becomes the last level.
    level = std::clamp(level, 0, kLevels - 1);
    const DecoSet set = WorldDecorations(level);
    return {Decoration(lib, level, 0, set.grass), Decoration(lib, level, 1, set.stone),
            Decoration(lib, level, 2, set.large), Decoration(lib, level, 3, set.side),
            Decoration(lib, level, 4, set.group), TallGrass(lib, level, set.tall)};
}

}  // namespace content::art
