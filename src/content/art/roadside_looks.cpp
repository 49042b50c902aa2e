// Roadside kinds of the five worlds. Meadow: round trees, bushes, rocks; desert: palms, cacti, dunes, a
// pyramid; city: towers with lit windows, lamp posts, water towers; underworld: bone-white columns, dark
// crystals, lava pools; light world: floating prisms, light pillars, rings. Each stands on an island of its
// world's ground whose top is 1 below the walking surface.
#include "content/art/roadside_looks.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "content/art/art.hpp"
#include "content/art/decorations.hpp"

namespace content::art {

namespace {

// Place sets a copy's origin at the walking surface once it has risen, so heights in these kits
// count from there and scenery that stands on the island starts at kTop, not at 0.
constexpr float kTop = -1.0f;  // the island's top, below the walking surface

// A low island: a slab of the world's top colour over a tapering underside of its side colour.
MeshKit Island(int level, float radius, std::uint32_t seed) {
    // Parts are centred on their own origin, hence the half heights below: the slab fills kTop -
    // 0.5 to kTop, and the cone, turned over by 180 degrees about x, has its base against the
    // slab's underside. With radius 3 the cone is 3.3 high and its tip ends near y -4.8, before
    // the jitter.
    const Palette& p = LevelPalette(level);
    MeshKit k;
    MeshData top = CylM(radius, 0.5f, p.top, 9);
    MeshData under = ConeM(radius * 0.98f, radius * 1.1f, p.side, 9);
    Jitter(under, radius * 0.08f, seed);
    k.Add(top, Vec3(0, kTop - 0.25f, 0));
    k.Add(under, Vec3(0, kTop - 0.5f - radius * 0.55f, 0), Vec3(180, 0, 0));
    return k;
}

// Share copies the kit's data, so the kits may be locals. An empty glow becomes a null mesh, which
// tells Place to make no glow child. Spin takes effect only along with a glow, because Place puts
// the Spinner on that child. Pass the island's radius as `radius`: Place uses it for the gap to
// the track, the clearance from ground boxes and the spacing between copies. `far` selects the
// larger gap.
RoadsideKind Kind(const MeshKit& lit, const MeshKit& glow, float radius, bool far, float spin = 0) {
    return {lit.Share(), glow.empty() ? nullptr : glow.Share(), radius, far, spin};
}

// Meadow.
const Color kBark = Color::Bytes(122, 82, 52), kLeaf = Color::Bytes(62, 156, 60), kLeafLight = Color::Bytes(120, 200, 80);
const Color kStone = Color::Bytes(150, 150, 162), kMoss = Color::Bytes(104, 170, 70), kApple = Color::Bytes(240, 70, 70);

// The lumps are at most a tenth of the radius. A face turns light when its normal is within about
// 66 degrees of straight up (y above 0.4). This is judged before the ball is placed, so a caller
// that tilts the ball would tilt the light side with it.
MeshKit LeafBall(float r, std::uint32_t seed, Color leaf = kLeaf, Color light = kLeafLight) {
    MeshData ball = SphereM(r, leaf, 4, 8);
    Jitter(ball, r * 0.1f, seed);
    Paint(ball, [&](Vec3, Vec3 n, Color c) { return n.y > 0.4f ? light : c; });
    MeshKit k;
    k.Add(ball);
    return k;
}

// The fixed seeds give the same shapes on every run; copies of a kind share one mesh and differ
// only by the yaw that Place gives them.
std::vector<RoadsideKind> Meadow() {
    MeshKit tree = Island(0, 3.0f, 1);
    // The trunk ends at kTop + 4 while the main crown reaches down to about kTop + 3, so the
    // trunk's open end stays hidden in the leaves.
    tree.Add(FrustumM(0.55f, 0.35f, 4.0f, kBark, 6), Vec3(0, kTop + 2.0f, 0));
    tree.Add(LeafBall(2.4f, 2), Vec3(0, kTop + 5.4f, 0));
    tree.Add(LeafBall(1.6f, 3), Vec3(1.5f, kTop + 4.4f, 0.6f));
    tree.Add(LeafBall(1.5f, 4), Vec3(-1.3f, kTop + 4.7f, -0.7f));
    for (int i = 0; i < 5; ++i) {
        const float a = glm::radians(72.0f * i + 20);
        // Apples sit half buried in the main crown: at kTop + 4.6 the unjittered crown is
        // sqrt(2.4² - 0.8²) = 2.26 wide from its axis, and an apple centred at 2.2 reaches 2.42.
        tree.Add(SphereM(0.22f, kApple, 3, 6), Vec3(std::cos(a) * 2.2f, kTop + 4.6f + Hash01(5, i), std::sin(a) * 2.2f));
    }
    MeshKit bush = Island(0, 2.2f, 6);
    // The vertical squash is allowed for in the heights: 1.2 * 0.8 = 0.96 is a little more than
    // the 0.9 offset, so the ball dips into the island instead of hovering over it. The two
    // smaller balls do the same.
    bush.Add(LeafBall(1.2f, 7), Vec3(0, kTop + 0.9f, 0), Vec3(0), Vec3(1, 0.8f, 1));
    bush.Add(LeafBall(0.9f, 8), Vec3(1.0f, kTop + 0.6f, 0.5f), Vec3(0), Vec3(1, 0.8f, 1));
    bush.Add(LeafBall(0.8f, 9), Vec3(-0.9f, kTop + 0.6f, -0.5f), Vec3(0), Vec3(1, 0.8f, 1));
    for (int i = 0; i < 7; ++i) {
        const float a = glm::radians(51.0f * i);
        bush.Add(SphereM(0.15f, i % 2 ? Color::Bytes(255, 250, 240) : Color::Bytes(255, 110, 150), 2, 5),
                 Vec3(std::cos(a) * 1.2f, kTop + 0.8f + 0.5f * Hash01(10, i), std::sin(a) * 1.0f));
    }
    MeshKit rocks = Island(0, 2.4f, 11);
    rocks.Add(Rock(1.3f, kStone, 12, 0.75f, kMoss), Vec3(-0.3f, kTop - 0.1f, 0));
    rocks.Add(Rock(0.7f, kStone, 13, 0.7f, kMoss), Vec3(1.2f, kTop - 0.05f, 0.8f));
    rocks.Add(Blades(5, 0.7f, 0.3f, kLeaf, kLeafLight, 14, 0.12f), Vec3(0.6f, kTop, -1.2f));
    return {Kind(tree, {}, 3.0f, false), Kind(bush, {}, 2.2f, false), Kind(rocks, {}, 2.4f, false)};
}

// Desert.
const Color kSand = Color::Bytes(236, 196, 120), kSandDark = Color::Bytes(214, 160, 92);
const Color kPalmBark = Color::Bytes(150, 104, 60), kFrond = Color::Bytes(60, 160, 70), kFrondLight = Color::Bytes(110, 196, 80);
const Color kCactus = Color::Bytes(70, 150, 84), kCactusLight = Color::Bytes(110, 190, 110), kBloom = Color::Bytes(255, 90, 140);
const Color kStoneGold = Color::Bytes(232, 184, 104), kCap = Color::Bytes(255, 214, 90);

std::vector<RoadsideKind> Desert() {
    MeshKit palm = Island(1, 2.6f, 21);
    Vec3 at(0, kTop, 0);
    for (int i = 0; i < 6; ++i) {  // a trunk leaning out in rings
        // The sideways step grows with i (0, 0.063, 0.126 and so on), which bends the trunk: after
        // six rings it is 6.9 up and about 0.95 out along x.
        const Vec3 next = at + Vec3(0.18f * i * 0.35f, 1.15f, 0);
        // Rings are 1.2 long against steps of 1.15 to about 1.19, so neighbours overlap and no gap
        // opens at the bend. A ring's foot is 0.03 wider than the top of the one below, which
        // leaves a small lip.
        palm.Along(FrustumM(0.42f - 0.03f * i, 0.36f - 0.03f * i, 1.2f, i % 2 ? kPalmBark : Shade(kPalmBark, 0.85f), 6),
                   (at + next) * 0.5f, next - at);
        // After the loop `at` is the trunk's top, and the fronds and nuts below are placed from
        // it.
        at = next;
    }
    for (int i = 0; i < 7; ++i) {
        const float a = glm::radians(360.0f / 7 * i);
        // The fronds droop about 19 degrees below level.
        const Vec3 dir = glm::normalize(Vec3(std::cos(a), -0.35f, std::sin(a)));
        MeshData frond = ConeM(0.55f, 3.0f, kFrond, 4);
        Paint(frond, [](Vec3 p, Vec3, Color c) { return p.y > 0.2f ? kFrondLight : c; });
        // A frond is 3 long and centred 1.4 out, so its base starts 0.1 behind the trunk's centre
        // and leaves no gap. The z scale of 0.25 flattens the cone into a blade.
        palm.Along(frond, at + dir * 1.4f, dir, Vec3(1, 1, 0.25f));
    }
    palm.Add(SphereM(0.3f, kPalmBark, 3, 6), at + Vec3(0.2f, -0.3f, 0.2f));
    palm.Add(SphereM(0.3f, kPalmBark, 3, 6), at + Vec3(-0.25f, -0.3f, 0.1f));

    MeshKit cactus = Island(1, 1.9f, 22);
    MeshData stem = CylM(0.5f, 3.6f, kCactus, 8);
    // Stripes by angle, 0.4 radians light in every 0.8. Adding 7 keeps the angle positive, since
    // fmod keeps the sign of its argument and a negative result would pass the test. Angle -0.5
    // gives fmod(6.5, 0.8) = 0.1, light; angle 0 gives 0.6, unchanged.
    Paint(stem, [](Vec3 p, Vec3, Color c) { return std::fmod(std::atan2(p.z, p.x) + 7.0f, 0.8f) < 0.4f ? kCactusLight : c; });
    cactus.Add(stem, Vec3(0, kTop + 1.8f, 0));
    cactus.Add(SphereM(0.5f, kCactus, 4, 8), Vec3(0, kTop + 3.6f, 0));
    // A quarter turn about z lays the cylinder along x. It runs from x 0.05, inside the stem, to
    // 1.45, where it meets the upright part of the arm.
    cactus.Add(CylM(0.3f, 1.4f, kCactus, 6), Vec3(0.75f, kTop + 2.0f, 0), Vec3(0, 0, 90));
    cactus.Add(CylM(0.3f, 1.2f, kCactus, 6), Vec3(1.3f, kTop + 2.5f, 0));
    cactus.Add(CylM(0.28f, 1.0f, kCactus, 6), Vec3(-0.7f, kTop + 1.5f, 0), Vec3(0, 0, 90));
    cactus.Add(CylM(0.28f, 1.0f, kCactus, 6), Vec3(-1.1f, kTop + 1.9f, 0));
    cactus.Add(SphereM(0.22f, kBloom, 2, 6), Vec3(0, kTop + 4.1f, 0));

    MeshKit dune = Island(1, 3.4f, 23);
    MeshData hill = DomeM(3.0f, kSand, 3, 10);
    // The colour split is tested in the dome's own coordinates, before the squash and placement
    // below.
    Paint(hill, [](Vec3 c, Vec3, Color col) { return c.x > 0.6f ? kSandDark : col; });
    dune.Add(hill, Vec3(0, kTop, 0), Vec3(0), Vec3(1, 0.45f, 0.8f));
    dune.Add(DomeM(1.6f, kSandDark, 3, 8), Vec3(1.6f, kTop, 1.2f), Vec3(0), Vec3(1, 0.5f, 1));

    MeshKit pyramid = Island(1, 4.6f, 24);
    MeshData body = ConeM(4.6f, 7.5f, kStoneGold, 4);
    // The shade test comes first, so a face with n.x + n.z above 0.3 keeps its shaded stone colour
    // at any height; the cap colour is for the other faces. Normals are those before the 45 degree
    // turn below.
    Paint(body, [](Vec3 c, Vec3 n, Color col) { return (n.x + n.z > 0.3f) ? Shade(col, 0.82f) : (c.y > 2.4f ? kCap : col); });
    pyramid.Add(body, Vec3(0, kTop + 3.75f, 0), Vec3(0, 45, 0));
    return {Kind(palm, {}, 2.6f, false), Kind(cactus, {}, 1.9f, false), Kind(dune, {}, 3.4f, false),
            Kind(pyramid, {}, 4.6f, true)};
}

// City.
const Color kTower = Color::Bytes(112, 136, 184), kTowerDark = Color::Bytes(78, 94, 132);
const Color kWindowLit = Color::Bytes(255, 222, 120), kWindowDark = Color::Bytes(60, 80, 120);
const Color kPole = Color::Bytes(50, 60, 74), kLamp = Color::Bytes(255, 236, 170);
const Color kTank = Color::Bytes(168, 110, 66), kTankDark = Color::Bytes(128, 80, 48), kSteel = Color::Bytes(96, 100, 112);
const Color kKerb = Color::Bytes(226, 226, 220), kRoofRed = Color::Bytes(255, 70, 60);

std::vector<RoadsideKind> City() {
    MeshKit tower = Island(2, 3.6f, 31), windows;
    constexpr int kFloors = 9;
    tower.Add(BoxM(Vec3(4.6f, 0.3f, 4.6f), kKerb), Vec3(0, kTop + 0.15f, 0));
    // Nine floors of 1.5 make walls 13.5 high with their faces 2.0 from the axis. The corner posts
    // stand out to 2.1 and rise 0.15 above the walls, so their surfaces don't coincide with the
    // walls'.
    tower.Add(BoxM(Vec3(4.0f, kFloors * 1.5f, 4.0f), kTower), Vec3(0, kTop + kFloors * 0.75f, 0));
    for (float cx : {-1.9f, 1.9f})
        for (float cz : {-1.9f, 1.9f}) tower.Add(BoxM(Vec3(0.4f, kFloors * 1.5f + 0.3f, 0.4f), kTowerDark), Vec3(cx, kTop + kFloors * 0.75f, cz));
    tower.Add(BoxM(Vec3(2.4f, 0.9f, 2.4f), kTowerDark), Vec3(0, kTop + kFloors * 1.5f + 0.45f, 0));
    tower.Add(CylM(0.06f, 2.0f, kSteel, 4), Vec3(0.6f, kTop + kFloors * 1.5f + 1.9f, 0.6f));
    // The mast runs from 0.9 to 2.9 above the roof, so this ball sits on its tip. It goes into the
    // glow kit because Place draws that one as emissive.
    windows.Add(SphereM(0.18f, kRoofRed, 2, 5), Vec3(0.6f, kTop + kFloors * 1.5f + 2.9f, 0.6f));
    // Windows are panes just proud of the wall: their edges would be a few hundredths wide at the nearest.
    for (int f = 0; f < kFloors; ++f)
        for (int i = 0; i < 3; ++i) {
            // Panes reach 0.4 above and below y: the lowest starts at kTop + 0.4, clear of the 0.3
            // kerb, and the highest ends at kTop + 13.2, under the roof edge. Sideways they end
            // 1.45 from the middle, short of the posts at 1.7.
            const float y = kTop + 0.8f + f * 1.5f, s = -1.1f + 1.1f * i;
            // Chosen before the loop over faces, so a window is lit or dark on all four sides
            // alike. About six in ten are lit, and the index f * 3 + i gives the 27 windows of a
            // side separate hashes.
            const bool lit = Hash01(32, static_cast<std::uint32_t>(f * 3 + i)) < 0.6f;
            for (int face = 0; face < 4; ++face) {
                const float a = glm::radians(90.0f * face);
                // `along` is `out` turned a quarter about y, so it runs along the wall: face 0
                // looks to +z with windows spread over x, face 1 looks to +x with windows spread
                // over z.
                const Vec3 out(std::sin(a), 0, std::cos(a)), along(std::cos(a), 0, -std::sin(a));
                const Vec3 p = out * 2.05f + along * s + Vec3(0, y, 0);
                (lit ? windows : tower).Add(StripM(p - Vec3(0, 0.4f, 0), p + Vec3(0, 0.4f, 0), out, 0.7f, lit ? kWindowLit : kWindowDark));
            }
        }

    MeshKit lamp = Island(2, 1.5f, 33), light;
    lamp.Add(BoxM(Vec3(2.6f, 0.3f, 2.6f), kKerb), Vec3(0, kTop + 0.15f, 0));
    lamp.Add(CylM(0.14f, 6.2f, kPole, 6), Vec3(0, kTop + 3.1f, 0));
    lamp.Add(CylM(0.3f, 0.5f, kPole, 6), Vec3(0, kTop + 0.5f, 0));
    lamp.Add(BoxM(Vec3(1.6f, 0.14f, 0.14f), kPole), Vec3(0.7f, kTop + 6.15f, 0));
    lamp.Add(BoxM(Vec3(0.7f, 0.2f, 0.45f), kPole), Vec3(1.4f, kTop + 6.05f, 0));
    // The lit panel is smaller than the lamp head and its top is sunk 0.03 into it, so it shows
    // just below the head.
    light.Add(BoxM(Vec3(0.55f, 0.12f, 0.35f), kLamp), Vec3(1.4f, kTop + 5.92f, 0));

    MeshKit water = Island(2, 2.4f, 34);
    for (float cx : {-1.0f, 1.0f})
        for (float cz : {-1.0f, 1.0f}) water.Add(CylM(0.12f, 4.0f, kSteel, 4), Vec3(cx, kTop + 2.0f, cz));
    // Tilted by 30 degrees, a 2.3 brace spans 2.3 * cos 30 = 1.99 across, about the 2.0 between
    // the legs' centres. Change one with the other.
    water.Add(BoxM(Vec3(2.3f, 0.12f, 0.12f), kSteel), Vec3(0, kTop + 2.0f, -1.0f), Vec3(0, 0, 30));
    water.Add(BoxM(Vec3(2.3f, 0.12f, 0.12f), kSteel), Vec3(0, kTop + 2.0f, 1.0f), Vec3(0, 0, -30));
    MeshData tank = CylM(1.6f, 2.4f, kTank, 10);
    Paint(tank, [](Vec3 p, Vec3, Color c) { return std::fmod(std::atan2(p.z, p.x) + 7.0f, 0.6f) < 0.12f ? kTankDark : c; });
    // Stacked without gaps: legs to kTop + 4, tank to 6.4, roof to 7.5.
    water.Add(tank, Vec3(0, kTop + 5.2f, 0));
    water.Add(ConeM(1.8f, 1.1f, kTankDark, 10), Vec3(0, kTop + 6.95f, 0));
    return {Kind(tower, windows, 3.6f, true), Kind(lamp, light, 1.5f, false), Kind(water, {}, 2.4f, false)};
}

// Underworld.
const Color kBone = Color::Bytes(236, 226, 204), kBoneShade = Color::Bytes(196, 184, 162);
const Color kDarkCrystal = Color::Bytes(70, 40, 96), kCrystalGlow = Color::Bytes(190, 90, 255);
const Color kLava = Color::Bytes(255, 120, 24), kLavaHot = Color::Bytes(255, 220, 90), kBasalt = Color::Bytes(40, 30, 40);

std::vector<RoadsideKind> Underworld() {
    MeshKit column = Island(3, 1.9f, 41), cracks;
    column.Add(CylM(1.1f, 0.5f, kBoneShade, 8), Vec3(0, kTop + 0.25f, 0));
    MeshData shaft = CylM(0.75f, 5.6f, kBone, 8);
    // The shaft's y runs from -2.8 to 2.8, so adding 10 keeps fmod's argument positive; otherwise
    // the whole lower half would pass the test. A centroid at y -0.1 gives fmod(9.9, 1.4) = 0.1
    // and is shaded.
    Paint(shaft, [](Vec3 p, Vec3, Color c) { return std::fmod(p.y + 10.0f, 1.4f) < 0.2f ? kBoneShade : c; });
    column.Add(shaft, Vec3(0, kTop + 3.3f, 0));
    MeshData top = CylM(0.8f, 0.8f, kBone, 8);
    // Only the upper rim moves, by at most 0.5 up or down. It can drop from 0.4 to -0.1, still
    // above the lower rim at -0.4, which stays put and keeps the joint with the shaft closed.
    Warp(top, [](Vec3 p) { return p.y > 0 ? p + Vec3(0, 0.5f * std::sin(p.x * 3 + p.z * 2), 0) : p; });  // broken
    column.Add(top, Vec3(0, kTop + 6.4f, 0));
    // The strip's underside is just below the island's top and its upper face 0.05 above it, so
    // the two surfaces don't share a plane.
    cracks.Add(BoxM(Vec3(2.8f, 0.06f, 0.18f), kLava), Vec3(0.3f, kTop + 0.02f, 1.1f), Vec3(0, 25, 0));

    MeshKit crystals = Island(3, 2.0f, 42), glow;
    crystals.Add(Crystal(0.5f, 3.4f, kDarkCrystal, 6), Vec3(0, kTop, 0));
    crystals.Add(Crystal(0.35f, 2.2f, kDarkCrystal, 6), Vec3(0.8f, kTop, 0.3f), Vec3(0, 0, -22));
    crystals.Add(Crystal(0.32f, 1.8f, kDarkCrystal, 6), Vec3(-0.7f, kTop, -0.4f), Vec3(18, 0, 20));
    glow.Add(Crystal(0.16f, 1.3f, kCrystalGlow, 5), Vec3(0.2f, kTop, -1.0f), Vec3(-15, 0, 0));
    glow.Add(Crystal(0.14f, 1.0f, kCrystalGlow, 5), Vec3(-1.1f, kTop, 0.7f), Vec3(0, 0, 25));

    MeshKit pool = Island(3, 3.0f, 43), lava;
    pool.Add(Rock(0.6f, kBasalt, 44, 0.6f), Vec3(2.0f, kTop, 0.6f));
    pool.Add(Rock(0.5f, kBasalt, 45, 0.6f), Vec3(-1.8f, kTop, -1.2f));
    MeshData molten = CylM(2.1f, 0.1f, kLava, 12);
    // Painted while the disc is still round; the z scale below then squeezes the hot centre and
    // the rim alike into ellipses.
    Paint(molten, [](Vec3 c, Vec3, Color col) { return glm::length(Vec3(c.x, 0, c.z)) < 1.1f ? kLavaHot : col; });
    lava.Add(molten, Vec3(0, kTop + 0.03f, 0), Vec3(0), Vec3(1, 1, 0.8f));
    return {Kind(column, cracks, 1.9f, false), Kind(crystals, glow, 2.0f, false), Kind(pool, lava, 3.0f, false)};
}

// Light world.
const Color kPale = Color::Bytes(236, 246, 255), kPaleBlue = Color::Bytes(190, 220, 250);
const Color kGold = Color::Bytes(255, 200, 80), kBeam = Color::Bytes(255, 246, 210);

std::vector<RoadsideKind> Light() {
    MeshKit prism = Island(4, 1.8f, 51), prismGlow;
    MeshData upper = ConeM(1.0f, 1.8f, kPale, 4), lower = ConeM(1.0f, 1.8f, kPaleBlue, 4);
    // The two cones meet base to base at kTop + 3.7, the height of the gold band, and the lower
    // tip hangs 1.9 above the island.
    prism.Add(upper, Vec3(0, kTop + 4.6f, 0));
    prism.Add(lower, Vec3(0, kTop + 2.8f, 0), Vec3(180, 0, 0));
    prismGlow.Add(TorusM(1.02f, 0.07f, kGold, 4, 3), Vec3(0, kTop + 3.7f, 0), Vec3(0, 45, 0));
    prism.Add(SphereM(0.5f, kGold, 3, 6), Vec3(0, kTop + 0.2f, 0), Vec3(0), Vec3(1, 0.4f, 1));

    MeshKit pillar = Island(4, 1.6f, 52), beam;
    pillar.Add(FrustumM(1.0f, 0.8f, 0.8f, kPaleBlue, 8), Vec3(0, kTop + 0.4f, 0));
    // The beam starts at kTop + 0.8, on top of the pedestal, and ends at kTop + 11.8; a copy this
    // tall is given the larger gap from the track.
    beam.Add(CylM(0.45f, 11.0f, kBeam, 8), Vec3(0, kTop + 6.3f, 0));
    beam.Add(TorusM(0.75f, 0.1f, kGold, 10, 4), Vec3(0, kTop + 0.9f, 0));
    beam.Add(TorusM(0.6f, 0.08f, kGold, 10, 4), Vec3(0, kTop + 6.0f, 0));

    MeshKit rings = Island(4, 2.2f, 53), ringGlow;
    // Both rings are centred on the object's y axis, about which Place spins the glow child; off
    // that axis they would circle the post instead of turning in place.
    ringGlow.Add(TorusM(1.6f, 0.18f, kGold, 16, 5), Vec3(0, kTop + 3.2f, 0), Vec3(90, 0, 0));
    ringGlow.Add(TorusM(1.1f, 0.12f, kGold, 14, 4), Vec3(0, kTop + 3.2f, 0), Vec3(0, 0, 90));
    rings.Add(SphereM(0.4f, kPale, 4, 8), Vec3(0, kTop + 3.2f, 0));
    rings.Add(CylM(0.1f, 1.4f, kPaleBlue, 5), Vec3(0, kTop + 0.7f, 0));
    // Spin is in degrees per second: the prism's band takes 9 seconds for a turn and the rings 6.
    // The lit meshes stay still.
    return {Kind(prism, prismGlow, 1.8f, false, 40), Kind(pillar, beam, 1.6f, true),
            Kind(rings, ringGlow, 2.2f, false, 60)};
}

}  // namespace

// The lists are built once, on the first call, and live until the program ends, so the returned
// reference stays valid. Their order must follow the level numbers used by LevelPalette, and no
// list may be empty, since Place takes a remainder by its size.
const std::vector<RoadsideKind>& RoadsideKinds(int level) {
    static const std::array<std::vector<RoadsideKind>, kLevels> kinds = {Meadow(), Desert(), City(), Underworld(),
                                                                        Light()};
    // Levels out of range use the nearest world: a piece named "ground7_0" gives level 7 and gets
    // the light world's kinds, matching the clamp in LevelPalette.
    return kinds[static_cast<std::size_t>(std::clamp(level, 0, kLevels - 1))];
}

}  // namespace content::art
