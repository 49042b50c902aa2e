// Avatars that are things: the typical car, the claw machine, the pyramid and the building.
#include <cmath>

#include "content/art/skins.hpp"

namespace content::art {

namespace {
namespace sc = skin_colors;

// The car faces -x, as do the other three looks here, so the eyes and pale lamps go on that side
// and the red lamps at +x. All four also stand on y -1: the wheels, centred at -0.64 with radius
// 0.36, reach just that low.
SkinLook Car() {
    const Color paint = Color::Bytes(236, 64, 60), glass = Color::Bytes(150, 214, 250), tyre = Color::Bytes(44, 42, 52);
    SkinLook look;
    MeshKit& k = look.body;
    k.Add(RBoxM(Vec3(2.3f, 0.72f, 1.46f), 0.24f, paint, 2), Vec3(0, -0.26f, 0));
    k.Add(RBoxM(Vec3(1.3f, 0.7f, 1.3f), 0.26f, paint, 2), Vec3(0.2f, 0.34f, 0));
    // At 1.36 against the cabin's 1.3, this box stands 0.03 out at front and back and, scaled by
    // 0.99, about 0.02 at the sides, so it shows as a band of windows.
    k.Add(RBoxM(Vec3(1.36f, 0.4f, 1.36f), 0.16f, glass, 1), Vec3(0.2f, 0.38f, 0), Vec3(0), Vec3(1, 1, 0.99f));
    k.Add(BoxM(Vec3(0.12f, 0.16f, 1.5f), Color::Bytes(220, 220, 228)), Vec3(-1.14f, -0.48f, 0));
    k.Add(BoxM(Vec3(0.12f, 0.16f, 1.5f), Color::Bytes(220, 220, 228)), Vec3(1.14f, -0.48f, 0));
    for (float x : {-0.72f, 0.72f}) {
        k.Pair(CylM(0.36f, 0.3f, tyre, 10), Vec3(x, -0.64f, 0.68f), Vec3(90, 0, 0));
        // The hub is 0.02 longer than the tyre, so its ends stand out instead of lying in the
        // tyre's own end planes.
        k.Pair(CylM(0.16f, 0.32f, sc::kSilver, 6), Vec3(x, -0.64f, 0.68f), Vec3(90, 0, 0));
    }
    look.glow.Pair(RBoxM(Vec3(0.06f, 0.18f, 0.3f), 0.05f, Color::Bytes(255, 244, 190), 1), Vec3(-1.16f, -0.2f, 0.5f));
    look.glow.Pair(RBoxM(Vec3(0.06f, 0.14f, 0.26f), 0.05f, Color::Bytes(255, 70, 60), 1), Vec3(1.16f, -0.2f, 0.52f));
    look.eyes.centre = Vec3(-0.5f, 0.4f, 0);
    look.eyes.spacing = 0.3f;
    look.eyes.size = 0.2f;
    look.eyes.splay = 6;
    return look;
}

SkinLook ClawMachine() {
    const Color cabinet = Color::Bytes(250, 96, 150), trim = Color::Bytes(255, 214, 60), dark = Color::Bytes(60, 40, 70);
    SkinLook look;
    MeshKit& k = look.body;
    k.Add(RBoxM(Vec3(1.5f, 1.06f, 1.5f), 0.16f, cabinet, 2), Vec3(0, -0.47f, 0));
    k.Add(RBoxM(Vec3(1.58f, 0.14f, 1.58f), 0.06f, trim, 1), Vec3(0, 0.1f, 0));
    k.Add(RBoxM(Vec3(0.1f, 0.36f, 0.5f), 0.05f, dark, 1), Vec3(-0.74f, -0.68f, 0.3f));
    k.Add(CylM(0.04f, 0.2f, sc::kSilver, 4), Vec3(-0.82f, -0.05f, -0.32f));
    k.Add(SphereM(0.09f, Color::Bytes(240, 50, 60), 3, 6), Vec3(-0.82f, 0.07f, -0.32f));
    // Prizes inside the dome and the tiny claw over them.
    const Color prizes[] = {Color::Bytes(90, 180, 255), Color::Bytes(255, 200, 60), Color::Bytes(120, 220, 120),
                            Color::Bytes(255, 120, 160)};
    const Vec3 at[] = {{0.2f, 0.3f, 0.25f}, {-0.2f, 0.3f, -0.3f}, {0.25f, 0.3f, -0.25f}, {-0.1f, 0.32f, 0.3f}};
    // The balls reach down to about 0.12, below the trim's top at 0.17, so they look settled in
    // rather than floating.
    for (int i = 0; i < 4; ++i) k.Add(SphereM(0.18f, prizes[i], 3, 7), at[i]);
    k.Add(CylM(0.025f, 0.45f, sc::kSilver, 4), Vec3(0, 0.98f, 0));
    k.Add(CylM(0.09f, 0.1f, sc::kSilver, 6), Vec3(0, 0.74f, 0));
    for (int i = 0; i < 3; ++i) {
        float a = glm::radians(120.0f * i);
        // Each finger goes 1.6 down for 1 out, about 32 degrees from the vertical. The offset
        // below uses only the flat part of d, which puts the three on a ring of radius 0.07.
        Vec3 d(std::cos(a), -1.6f, std::sin(a));
        k.Along(CylM(0.025f, 0.22f, sc::kSilver, 4), Vec3(0, 0.66f, 0) + Vec3(d.x, 0, d.z) * 0.07f, d);
    }
    k.Add(CylM(0.2f, 0.1f, trim, 8), Vec3(0, 1.16f, 0));
    k.Add(SphereM(0.12f, Color::Bytes(255, 80, 80), 3, 6), Vec3(0, 1.26f, 0));
    // Only the dome goes into the glass part, since its colour has an alpha of 0.38. Stretched by
    // 1.28 it rises to 0.16 + 0.95 = 1.11, where the cap begins.
    look.glass.Add(DomeM(0.74f, Color(0.72f, 0.9f, 1.0f, 0.38f), 3, 12), Vec3(0, 0.16f, 0), Vec3(0),
                   Vec3(1, 1.28f, 1));
    look.eyes.centre = Vec3(-0.78f, -0.3f, 0);
    look.eyes.spacing = 0.26f;
    look.eyes.size = 0.18f;
    look.eyes.splay = 6;
    return look;
}

SkinLook Pyramid() {
    const Color a = Color::Bytes(230, 178, 76), b = Color::Bytes(204, 148, 60);
    constexpr int kTiers = 6;
    constexpr float kHeight = 1.95f, kBase = 1.4f;
    SkinLook look;
    // Stacked bands of alternating sandstone, each a slice of one square pyramid.
    for (int i = 0; i < kTiers; ++i) {
        float y0 = kHeight * i / kTiers, y1 = kHeight * (i + 1) / kTiers;
        // The radius shrinks evenly to 0 at the tip, and each band's r1 is the next one's r0, so
        // the sides have no steps. Band 0 goes from 1.4 to 1.17 over a height of 0.325.
        float r0 = kBase * (1 - y0 / kHeight), r1 = kBase * (1 - y1 / kHeight);
        Color c = i == kTiers - 1 ? Color::Bytes(255, 214, 90) : (i % 2 ? b : a);
        // The 45 degree turn points a flat side, not a corner, at -x, where the door and eyes are.
        look.body.Add(FrustumM(r0, r1, y1 - y0, c, 4), Vec3(0, -1 + (y0 + y1) * 0.5f, 0), Vec3(0, 45, 0));
    }
    // The negative roll leans the door's top inward, the way the wall slopes.
    look.body.Add(BoxM(Vec3(0.1f, 0.42f, 0.32f), Color::Bytes(110, 70, 36)), Vec3(-0.86f, -0.78f, 0), Vec3(0, 0, -36));
    look.eyes.centre = Vec3(-0.58f, -0.26f, 0);
    look.eyes.spacing = 0.24f;
    look.eyes.size = 0.18f;
    look.eyes.splay = 4;
    return look;
}

SkinLook Building() {
    const Color wall = Color::Bytes(176, 182, 194), window = Color::Bytes(70, 110, 160), lit = Color::Bytes(255, 220, 110);
    SkinLook look;
    MeshKit& k = look.body;
    k.Add(RBoxM(Vec3(1.3f, 2.4f, 1.3f), 0.08f, wall, 1), Vec3(0, 0.2f, 0));
    k.Add(BoxM(Vec3(1.4f, 0.12f, 1.4f), Color::Bytes(130, 136, 150)), Vec3(0, 1.42f, 0));
    k.Add(BoxM(Vec3(0.5f, 0.3f, 0.5f), Color::Bytes(150, 156, 170)), Vec3(0.15f, 1.62f, 0.1f));
    k.Add(CylM(0.03f, 0.6f, sc::kSilver, 4), Vec3(-0.2f, 1.78f, -0.2f));
    look.glow.Add(SphereM(0.07f, Color::Bytes(255, 60, 60), 2, 5), Vec3(-0.2f, 2.1f, -0.2f));
    std::uint32_t n = 0;
    for (int face = 0; face < 4; ++face) {
        for (int row = 0; row < 5; ++row) {
            for (int col = -1; col <= 1; ++col) {
                // Rows 2 and 3 are at y 0.25 and 0.65, on either side of the eyes' height of 0.45.
                // Only the middle window stays.
                if (face == 0 && row >= 2 && row <= 3 && col != 0) continue;  // the eyes go here
                // This window would reach down to -0.67, into the door, whose top is at -0.6.
                if (face == 0 && row == 0 && col == 0) continue;                // the door
                Vec3 p(-0.66f, -0.55f + 0.4f * row, 0.36f * col);
                float yaw = 90.0f * face;
                // Turns the spot on the -x face about the y axis. At yaw 90, (-0.66, y, z) becomes
                // (z, y, 0.66). The box below takes the same yaw, so its thin side keeps facing
                // outward.
                Vec3 q(p.x * std::cos(glm::radians(yaw)) + p.z * std::sin(glm::radians(yaw)), p.y,
                       -p.x * std::sin(glm::radians(yaw)) + p.z * std::cos(glm::radians(yaw)));
                // n counts only the windows made, so skipping another spot shifts the draw for
                // every later window.
                bool on = Hash01(9, n++) < 0.3f;
                k.Add(BoxM(Vec3(0.05f, 0.24f, 0.2f), on ? lit : window), q, Vec3(0, yaw, 0));
            }
        }
    }
    k.Add(BoxM(Vec3(0.06f, 0.4f, 0.3f), Color::Bytes(90, 70, 60)), Vec3(-0.66f, -0.8f, 0));
    look.eyes.centre = Vec3(-0.66f, 0.45f, 0);
    look.eyes.spacing = 0.3f;
    look.eyes.size = 0.19f;
    look.eyes.splay = 4;
    return look;
}
}  // namespace

// An index without a case of its own gets the building, so a new thing needs a case here.
SkinLook ThingLook(int index) {
    switch (index) {
        case 9: return Car();
        case 12: return ClawMachine();
        case 18: return Pyramid();
        default: return Building();
    }
}

}  // namespace content::art
