// The city's decorations: weeds in the cracks, traffic cones, a tower block, a street lamp, a water tower
// with a hydrant and crates, and tall reeds.
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "content/art/decorations.hpp"

namespace content::art {

namespace {
// Builds the city's six looks from primitives placed by hand, with lit and glowing geometry in
// separate kits because each kit becomes its own object. Most heights are offsets from the base
// constant of the placement origin, and parts are placed by their centre, so a box of height h
// stands on its base at h / 2. Only the lit windows, blades and reed stalks vary, and they do so
// by fixed seeds, so each build gives the same city.
const Color kWeed = Color::Bytes(70, 140, 60), kWeedTip = Color::Bytes(120, 180, 70);
const Color kDandelion = Color::Bytes(255, 220, 60);
const Color kCone = Color::Bytes(255, 120, 30), kConeBand = Color::Bytes(250, 250, 250), kConeBase = Color::Bytes(50, 50, 56);
const Color kTower = Color::Bytes(128, 146, 176), kTowerDark = Color::Bytes(96, 110, 136);
const Color kWindow = Color::Bytes(176, 214, 240), kWindowLit = Color::Bytes(255, 224, 130);
const Color kRoof = Color::Bytes(90, 96, 110), kRedLight = Color::Bytes(255, 60, 60);
const Color kPole = Color::Bytes(56, 72, 84), kLamp = Color::Bytes(255, 236, 170);
const Color kWood = Color::Bytes(168, 110, 66), kWoodDark = Color::Bytes(132, 84, 50), kSteel = Color::Bytes(90, 96, 108);
const Color kHydrant = Color::Bytes(230, 50, 50), kCrate = Color::Bytes(200, 150, 90);
const Color kReed = Color::Bytes(96, 150, 70), kReedTip = Color::Bytes(150, 190, 90), kCattail = Color::Bytes(120, 76, 44);

// Twelve storeys of 1.6 make 19.2, which puts the roof line at y 8.0 above the base of -11.2.
constexpr float kFloor = 1.6f;  // storey height of the tower
constexpr int kFloors = 12;
}  // namespace

DecoSet CityDecorations() {
    DecoSet d;
    d.grass.lit.Add(Blades(4, 0.55f, 0.14f, kWeed, kWeedTip, 7, 0.12f), Vec3(0, kGrassBase, 0));
    d.grass.lit.Add(CylM(0.02f, 0.5f, kWeed, 3), Vec3(0.1f, kGrassBase + 0.25f, 0.05f));
    d.grass.lit.Add(SphereM(0.08f, kDandelion, 2, 5), Vec3(0.1f, kGrassBase + 0.52f, 0.05f));

    // Traffic cone.
    MeshKit& c = d.stone.lit;
    c.Add(BoxM(Vec3(0.7f, 0.08f, 0.7f), kConeBase), Vec3(0, kGrassBase + 0.04f, 0));
    MeshData cone = FrustumM(0.3f, 0.06f, 0.85f, kCone, 8);
    Paint(cone, [](Vec3 p, Vec3, Color col) { return (p.y > -0.05f && p.y < 0.2f) ? kConeBand : col; });
    c.Add(cone, Vec3(0, kGrassBase + 0.5f, 0));

    // Tower block: storeys of windows between slabs, corner pillars, a setback top with a water tank and mast.
    // The glass and the mullions run the whole height in one piece each: the slabs stand out past both, so
    // they still part the storeys, for a tenth of the triangles of a piece a storey.
    MeshKit& t = d.large.lit;
    const float w = 5.6f;
    const float glassFrom = kLargeBase + 0.5f, glassHeight = kFloor * kFloors - 0.5f;
    const float glassMiddle = glassFrom + glassHeight * 0.5f;
    t.Add(BoxM(Vec3(w - 0.3f, glassHeight, w - 0.3f), kWindow), Vec3(0, glassMiddle, 0));
    for (int s = 0; s < 4; ++s)
        for (int m = -2; m <= 2; ++m)
            t.Add(BoxM(Vec3(0.12f, glassHeight, 0.18f), kTowerDark),
                  host::Euler(0, 90.0f * s, 0) * Vec3(w * 0.5f - 0.1f, glassMiddle, m * 1.1f), Vec3(0, 90.0f * s, 0));
    std::uint32_t n = 0;
    for (int i = 0; i < kFloors; ++i) {
        float y = kLargeBase + kFloor * i;
        t.Add(BoxM(Vec3(w, 0.5f, w), kTower), Vec3(0, y + 0.25f, 0));
        // A few lit windows (emissive) on each side.
        for (int s = 0; s < 4; ++s) {
            float yaw = 90.0f * s;
            for (int m = -2; m <= 2; ++m) {
                const Vec3 q = host::Euler(0, yaw, 0) * Vec3(w * 0.5f - 0.1f, y + 0.5f + (kFloor - 0.5f) * 0.5f, m * 1.1f);
                if (m < 2 && i > 3 && Hash01(51, n++) < 0.22f) {
                    Vec3 c0 = q + Vec3(std::sin(glm::radians(yaw)), 0, std::cos(glm::radians(yaw))) * 0.55f;
                    Vec3 out = Vec3(std::cos(glm::radians(yaw)), 0, -std::sin(glm::radians(yaw))) * 0.06f;
                    d.large.glow.Add(BoxM(Vec3(0.06f, kFloor - 0.7f, 0.86f), kWindowLit), c0 + out, Vec3(0, yaw, 0));
                }
            }
        }
    }
    const float roof = kLargeBase + kFloor * kFloors;
    t.Add(BoxM(Vec3(w + 0.3f, 0.5f, w + 0.3f), kTowerDark), Vec3(0, roof + 0.25f, 0));
    t.Add(BoxM(Vec3(3.2f, 1.8f, 3.2f), kTower), Vec3(-0.6f, roof + 1.4f, -0.4f));
    t.Add(CylM(0.9f, 1.4f, kWood, 8), Vec3(1.5f, roof + 1.5f, 1.4f));
    t.Add(ConeM(1.0f, 0.6f, kRoof, 8), Vec3(1.5f, roof + 2.5f, 1.4f));
    for (int i = 0; i < 4; ++i)
        t.Add(CylM(0.06f, 0.8f, kSteel, 4), Vec3(1.5f + (i % 2 ? 0.6f : -0.6f), roof + 0.6f, 1.4f + (i / 2 ? 0.6f : -0.6f)));
    t.Add(CylM(0.08f, 3.0f, kSteel, 4), Vec3(-1.2f, roof + 3.8f, -1.0f));
    d.large.glow.Add(SphereM(0.2f, kRedLight, 2, 6), Vec3(-1.2f, roof + 5.4f, -1.0f));

    // Street lamp: a plinth, a pole, an arm over the track side (+x) and a glowing lamp.
    MeshKit& l = d.side.lit;
    l.Add(FrustumM(0.4f, 0.3f, 0.5f, kPole, 8), Vec3(0, kSideBase + 0.25f, 0));
    l.Add(CylM(0.14f, 5.6f, kPole, 6), Vec3(0, kSideBase + 3.1f, 0));
    l.Add(SphereM(0.2f, kPole, 3, 6), Vec3(0, kSideBase + 5.9f, 0));
    l.Along(CylM(0.09f, 1.4f, kPole, 5), Vec3(0.6f, kSideBase + 6.1f, 0), Vec3(1, 0.35f, 0));
    l.Add(FrustumM(0.45f, 0.2f, 0.4f, kPole, 6), Vec3(1.25f, kSideBase + 6.2f, 0));
    d.side.glow.Add(SphereM(0.3f, kLamp, 3, 6), Vec3(1.25f, kSideBase + 5.95f, 0), Vec3(0), Vec3(1, 0.6f, 1));

    // Water tower on stilts, a hydrant and stacked crates (centred 5 toward -z: see decorations.hpp).
    MeshKit& g = d.group.lit;
    const Vec3 o(0, kGroupBaseHigh, kGroupShiftHigh);
    for (int i = 0; i < 4; ++i) {
        Vec3 foot((i % 2 ? 1.1f : -1.1f), 0, (i / 2 ? 1.1f : -1.1f));
        g.Along(CylM(0.1f, 4.2f, kSteel, 4), o + foot * 0.9f + Vec3(0, 2.1f, 0), Vec3(-foot.x * 0.1f, 1, -foot.z * 0.1f));
    }
    g.Add(BoxM(Vec3(2.0f, 0.12f, 0.12f), kSteel), o + Vec3(0, 1.6f, 0.95f));
    g.Add(BoxM(Vec3(2.0f, 0.12f, 0.12f), kSteel), o + Vec3(0, 1.6f, -0.95f));
    g.Add(BoxM(Vec3(0.12f, 0.12f, 2.0f), kSteel), o + Vec3(0.95f, 1.6f, 0));
    g.Add(BoxM(Vec3(0.12f, 0.12f, 2.0f), kSteel), o + Vec3(-0.95f, 1.6f, 0));
    g.Add(CylM(1.5f, 0.2f, kSteel, 10), o + Vec3(0, 4.2f, 0));
    MeshData tank = CylM(1.4f, 2.4f, kWood, 12);
    Paint(tank, [](Vec3 p, Vec3, Color col) { return std::abs(p.y) > 0.6f && std::abs(p.y) < 0.8f ? kWoodDark : col; });
    g.Add(tank, o + Vec3(0, 5.5f, 0));
    g.Add(ConeM(1.6f, 1.2f, kRoof, 12), o + Vec3(0, 7.3f, 0));
    g.Add(CylM(0.22f, 0.6f, kHydrant, 8), o + Vec3(2.3f, 0.3f, 1.4f));
    g.Add(DomeM(0.24f, kHydrant, 2, 8), o + Vec3(2.3f, 0.6f, 1.4f));
    g.Add(CylM(0.1f, 0.5f, kHydrant, 6), o + Vec3(2.3f, 0.38f, 1.4f), Vec3(90, 0, 0));
    g.Add(BoxM(Vec3(0.9f, 0.9f, 0.9f), kCrate), o + Vec3(-2.1f, 0.45f, 1.2f), Vec3(0, 12, 0));
    g.Add(BoxM(Vec3(0.7f, 0.7f, 0.7f), Shade(kCrate, 0.9f)), o + Vec3(-2.0f, 1.25f, 1.15f), Vec3(0, -8, 0));

    d.tall.lit.Add(Blades(10, 3.1f, 0.6f, kReed, kReedTip, 47, 0.12f));
    for (int i = 0; i < 4; ++i) {
        float a = glm::radians(90.0f * i + 30);
        Vec3 p(std::cos(a) * 0.4f, 0, std::sin(a) * 0.4f);
        float h = 2.6f + 0.5f * Hash01(48, i);
        d.tall.lit.Add(CylM(0.04f, h, kReed, 4), p + Vec3(0, h * 0.5f, 0));
        d.tall.lit.Add(CylM(0.12f, 0.5f, kCattail, 6), p + Vec3(0, h - 0.1f, 0));
    }
    return d;
}

}  // namespace content::art
