// The ground templates of one level, by the generator's index: plain ground, the two turns, the jump piece,
// the side piece, the fork (two lanes 20 apart, a bridged start and the lane not taken ending at its scenery)
// and the two saw pieces. Surfaces the avatar reacts to are tagged direct children of the piece's root, which
// carries a kinematic body (one compound per piece), the root tag of the generator's table and groundScript.
// Geometry: the walking surface at 3.5 above the root, pieces 10 long, lanes 10 wide; a radius-1 avatar at
// speeds 30 to 60 gets across with the right taps and falls off, or meets a saw, without them.
#include <string>

#include "content/art/art.hpp"
#include "content/run/templates.hpp"
#include "host/anim/animator.hpp"
#include "host/anim/controller.hpp"
#include "host/physics/rigidbody.hpp"
#include "run/ground_script.hpp"

namespace content::run {

namespace {

using host::GameObject;
using host::Vec3;

constexpr float kHalf = kPieceLength / 2;  // a piece spans z -5..5 around its root
constexpr float kSurfaceDepth = 1.0f;      // collider thickness under the walking surface
constexpr float kBlockDepth = 3.0f;        // the look's depth

// A piece's root: tag, kinematic body (code moves it) and groundScript.
GameObject* Root(host::TemplateLibrary& lib, int level, int index, const char* tag) {
    GameObject* root = lib.NewObject("ground" + std::to_string(level) + "_" + std::to_string(index));
    root->SetTag(tag);
    auto* body = root->AddComponent<host::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    root->AddComponent<game::groundScript>();
    return root;
}

// A walkable surface as a tagged child whose origin is what a tap reads (the turn's lane), spanning the box
// from `min` to `max` in x and z (root-local), its top at the walking height.
GameObject* Surface(host::TemplateLibrary& lib, GameObject* root, const char* tag, float originX, float minX,
                    float maxX, float minZ = -kHalf, float maxZ = kHalf) {
    GameObject* s = lib.NewObject(tag, root);
    s->SetTag(tag);
    s->transform().SetLocalPosition(Vec3(originX, 0, 0));
    auto* box = s->AddComponent<host::BoxCollider>();
    box->center = Vec3((minX + maxX) / 2 - originX, kSurfaceTop - kSurfaceDepth / 2, (minZ + maxZ) / 2);
    box->size = Vec3(maxX - minX, kSurfaceDepth, maxZ - minZ);
    return s;
}

// The surface that turns the avatar back to forward on a new lane, and what follows it on that lane. A turn-back
// tap reads it while the avatar crosses at the turn's z (the piece's middle), then puts the avatar 3 or 5 ahead;
// the surface ends 1.5 past the middle so that the avatar stands on plain ground of the new lane by then, and a
// jump tap right after the turn back jumps instead of turning back again.
constexpr float kTurnBackEnd = 1.5f;

void TurnBack(host::TemplateLibrary& lib, GameObject* root, float laneX, float minX, float maxX) {
    Surface(lib, root, "turnback", laneX, minX, maxX, -kHalf, kTurnBackEnd);
    Surface(lib, root, "normalground", laneX, laneX - kLaneWidth / 2, laneX + kLaneWidth / 2, kTurnBackEnd, kHalf);
}

// A block's look from x0..x1, z0..z1 with its top at the walking height.
void Block(host::TemplateLibrary& lib, GameObject* root, int level, float x0, float x1, float z0 = -kHalf,
           float z1 = kHalf, float depth = kBlockDepth) {
    art::AddBlockLook(lib, root, level, Vec3((x0 + x1) / 2, kSurfaceTop - depth / 2, (z0 + z1) / 2),
                      Vec3(x1 - x0, depth, z1 - z0));
}

// A trigger tagged "saw" from min to max (root-local).
GameObject* SawTrigger(host::TemplateLibrary& lib, GameObject* parent, Vec3 min, Vec3 max) {
    GameObject* s = lib.NewObject("sawTrigger", parent);
    s->SetTag("saw");
    auto* box = s->AddComponent<host::BoxCollider>();
    box->isTrigger = true;
    box->center = (min + max) * 0.5f;
    box->size = max - min;
    return s;
}

GameObject* Plain(host::TemplateLibrary& lib, int level) {
    GameObject* root = Root(lib, level, 0, "normalground");
    Surface(lib, root, "normalground", 0, -5, 5);
    Block(lib, root, level, -5, 5);
    return root;
}

// The arriving lane's turn surface also reaches back over the end of the piece before (the avatar takes it over
// that piece's ground there), so that a turn tap a little early turns instead of jumping.
constexpr float kTurnReachBack = 3.0f;

// Left turn: the arriving lane ("turnleft", reaching 3 past the corner) and the cross square to the new lane
// ("turnback", its origin on the new lane, reaching 5 past it). The turn tap puts the avatar 4 to the left, on
// the square, 11 from its far side.
GameObject* TurnLeft(host::TemplateLibrary& lib, int level) {
    GameObject* root = Root(lib, level, 1, "turnleft");
    Surface(lib, root, "turnleft", 0, -2, 5, -kHalf - kTurnReachBack, kHalf + 3);
    TurnBack(lib, root, -10, -15, -2);
    Block(lib, root, level, -5, 5);
    Block(lib, root, level, -15, -5);
    return root;
}

// The right turn's tap puts the avatar 6 to the right: its square reaches 7 past the new lane (2 more than the
// left's) so that the avatar has the same 11 to its far side, and the turn back the same time as on the left.
GameObject* TurnRight(host::TemplateLibrary& lib, int level) {
    GameObject* root = Root(lib, level, 2, "turnright");
    Surface(lib, root, "turnright", 0, -5, 3, -kHalf - kTurnReachBack, kHalf + 3);
    TurnBack(lib, root, 10, 3, 17);
    Block(lib, root, level, -5, 5);
    Block(lib, root, level, 5, 17);
    return root;
}

// The jump piece: two lips and a gap with blades in it; the gap's trigger ends a run that does not jump it.
GameObject* Jump(host::TemplateLibrary& lib, int level) {
    GameObject* root = Root(lib, level, 3, "jumpground");
    const float g = kGap / 2;
    Surface(lib, root, "normalground", 0, -5, 5, -kHalf, -g);
    Surface(lib, root, "normalground", 0, -5, 5, g, kHalf);
    Block(lib, root, level, -5, 5, -kHalf, -g);
    Block(lib, root, level, -5, 5, g, kHalf);
    SawTrigger(lib, root, Vec3(-5, kSurfaceTop - 6, -g), Vec3(5, kSurfaceTop - 0.1f, g));
    for (float x : {-3.0f, 0.0f, 3.0f}) art::AddSawLook(lib, root, Vec3(x, kSurfaceTop - 1.6f, 0), 1.3f);
    return root;
}

// A side piece: a floating island of scenery beside the track, with nothing to stand on.
GameObject* Side(host::TemplateLibrary& lib, int level) {
    GameObject* root = Root(lib, level, 4, "extraground");
    Block(lib, root, level, -5, 5, -kHalf, kHalf, 4.5f);
    return root;
}

// Fork pieces span lanes 0 and 20. A bridged piece lets the avatar on lane 0 switch to lane 20: "turnright" on
// lane 0, "turnback" across to lane 20 with its origin there.
GameObject* ForkBridge(host::TemplateLibrary& lib, int level, int index, const char* tag) {
    GameObject* root = Root(lib, level, index, tag);
    Surface(lib, root, "turnright", 0, -5, 3);
    TurnBack(lib, root, 20, 3, 25);
    Block(lib, root, level, -5, 25);
    return root;
}

// Two separate lanes; after "cg5" only the branch's lane goes on, so the other one ends at its far edge.
GameObject* ForkLanes(host::TemplateLibrary& lib, int level, int index, const char* tag) {
    GameObject* root = Root(lib, level, index, tag);
    for (float lane : {0.0f, 20.0f}) {
        Surface(lib, root, "normalground", lane, lane - 5, lane + 5);
        Block(lib, root, level, lane - 5, lane + 5);
    }
    return root;
}

// "cg3l": the left branch goes on along lane 0. A way back from lane 20 for an avatar that switched: "turnleft"
// on lane 20, "turnback" across to lane 0 with its origin there.
GameObject* ForkBackLeft(host::TemplateLibrary& lib, int level) {
    GameObject* root = Root(lib, level, 7, "cg3l");
    Surface(lib, root, "turnleft", 20, 18, 25);
    TurnBack(lib, root, 0, -5, 18);
    Block(lib, root, level, -5, 25);
    return root;
}

// Template 13: three fixed blades across the lane, to be jumped.
GameObject* SawRow(host::TemplateLibrary& lib, int level) {
    GameObject* root = Root(lib, level, 13, "jumpground");
    Surface(lib, root, "normalground", 0, -5, 5);
    Block(lib, root, level, -5, 5);
    SawTrigger(lib, root, Vec3(-4.8f, kSurfaceTop - 1, -0.6f), Vec3(4.8f, kSurfaceTop + kSawClearance, 0.6f));
    for (float x : {-3.2f, 0.0f, 3.2f}) art::AddSawLook(lib, root, Vec3(x, kSurfaceTop + kSawClearance - 1.5f, 0), 1.5f);
    return root;
}

// The moving saw's animation: the blade slides across the lane and back at an even pace, so it covers the lane's
// centre line most of the time; "is1" picks the side it starts from.
constexpr float kSlide = 3.0f;

std::shared_ptr<const host::anim::Controller> SlidingSaw() {
    static const auto built = [] {
        host::anim::Controller c("slidingSaw");
        c.Bool("is1");
        auto slide = [](float from) {
            return host::anim::Track{.target = "mover",
                                     .property = host::anim::Property::LocalPosition,
                                     .keys = {{0, Vec3(from, 0, 0)}, {0.7f, Vec3(-from, 0, 0)}, {1.4f, Vec3(from, 0, 0)}},
                                     .channels = host::anim::X};
        };
        c.State({.name = "wait"});
        c.State({.name = "fromLeft", .duration = 1.4f, .loop = true, .tracks = {slide(-kSlide)}});
        c.State({.name = "fromRight", .duration = 1.4f, .loop = true, .tracks = {slide(kSlide)}});
        c.Transition({.from = "wait", .to = "fromLeft", .when = {{"is1", true}}});
        c.Transition({.from = "wait", .to = "fromRight", .when = {{"is1", false}}});
        return c.Build();
    }();
    return built;
}

// Template 14: one blade sliding across the lane on its own kinematic body.
GameObject* SawSlider(host::TemplateLibrary& lib, int level) {
    GameObject* root = Root(lib, level, 14, "jumpground");
    Surface(lib, root, "normalground", 0, -5, 5);
    Block(lib, root, level, -5, 5);
    art::AddBlockLook(lib, root, level, Vec3(0, kSurfaceTop + 0.02f, 0), Vec3(9.6f, 0.06f, 0.5f));  // the rail
    GameObject* mover = lib.NewObject("mover", root);
    auto* body = mover->AddComponent<host::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    SawTrigger(lib, mover, Vec3(-1.6f, kSurfaceTop - 1, -0.6f), Vec3(1.6f, kSurfaceTop + kSawClearance, 0.6f));
    art::AddSawLook(lib, mover, Vec3(0, kSurfaceTop + kSawClearance - 1.5f, 0), 1.5f);
    root->AddComponent<host::anim::Animator>(SlidingSaw());
    return root;
}

}  // namespace

std::array<GameObject*, kGroundPerLevel> BuildGroundTemplates(host::TemplateLibrary& lib, int level) {
    std::array<GameObject*, kGroundPerLevel> t{};
    t[0] = Plain(lib, level);
    t[1] = TurnLeft(lib, level);
    t[2] = TurnRight(lib, level);
    t[3] = Jump(lib, level);
    t[4] = Side(lib, level);
    t[5] = ForkBridge(lib, level, 5, "cg1");
    t[6] = ForkBridge(lib, level, 6, "cg2");
    t[7] = ForkBackLeft(lib, level);
    t[8] = ForkLanes(lib, level, 8, "cg4l");
    t[9] = ForkLanes(lib, level, 9, "cg5l");
    t[10] = ForkBridge(lib, level, 10, "cg3r");
    t[11] = ForkLanes(lib, level, 11, "cg4r");
    t[12] = ForkLanes(lib, level, 12, "cg5r");
    t[13] = SawRow(lib, level);
    t[14] = SawSlider(lib, level);
    return t;
}

}  // namespace content::run
