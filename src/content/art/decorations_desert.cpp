// The desert's decorations: dry grass, sandstone pebbles, a great pyramid, a palm, a cactus group and tall
// dry grass.
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "content/art/decorations.hpp"

namespace content::art {

namespace {
// Builds the desert's six looks, with Saguaro and its helper CactusArm assembling the large cactus
// and DesertDecorations placing everything. Shapes that must join are derived from one another:
// pyramid bands share their edge radii, mesa layers do the same, and the palm's rings carry a
// running point that ends where the fronds and coconuts hang. All parts go into the lit kits, so
// nothing here glows or spins.
const Color kStraw = Color::Bytes(200, 160, 80), kStrawTip = Color::Bytes(236, 206, 130);
const Color kSandstone = Color::Bytes(196, 126, 78), kSandstoneLight = Color::Bytes(220, 160, 100);
const Color kPyramidA = Color::Bytes(214, 164, 92), kPyramidB = Color::Bytes(188, 136, 74);
const Color kGold = Color::Bytes(255, 210, 70), kDoor = Color::Bytes(110, 70, 44);
const Color kTrunkA = Color::Bytes(150, 106, 64), kTrunkB = Color::Bytes(124, 86, 50);
const Color kFrond = Color::Bytes(70, 164, 76), kFrondLight = Color::Bytes(110, 196, 90);
const Color kCoconut = Color::Bytes(110, 74, 40);
const Color kCactus = Color::Bytes(76, 160, 88), kCactusRib = Color::Bytes(104, 190, 110);
const Color kBloom = Color::Bytes(255, 110, 150);

// Builds an arm from its joint at (x, y): a level piece, then an upright one. `side` is a sign, 1
// or -1, that mirrors the arm. The sphere at the elbow fills the open corner between the two
// cylinders.
MeshKit CactusArm(float x, float y, int side, float reach, float up) {
    MeshKit k;
    k.Add(CylM(0.28f, reach, kCactus, 8), Vec3(x + side * reach * 0.5f, y, 0), Vec3(0, 0, 90));
    k.Add(CylM(0.28f, up, kCactus, 8), Vec3(x + side * reach, y + up * 0.5f, 0));
    k.Add(DomeM(0.28f, kCactusRib, 2, 8), Vec3(x + side * reach, y + up, 0));
    k.Add(SphereM(0.28f, kCactus, 3, 8), Vec3(x + side * reach, y, 0));
    return k;
}

MeshKit Saguaro(float height, std::uint32_t seed) {
    MeshKit k;
    MeshData trunk = CylM(0.45f, height, kCactus, 8);
    Paint(trunk, [](Vec3 p, Vec3, Color c) {
        // Splits the circle into eight sectors centred on multiples of 45 degrees and paints the
        // odd ones. The angle just short of half a turn gives 8 and its opposite end 0, both even,
        // so no seam shows there.
        int rib = static_cast<int>(std::floor((std::atan2(p.z, p.x) / glm::two_pi<float>() + 0.5f) * 8 + 0.5f));
        return rib % 2 ? kCactusRib : c;
    });
    k.Add(trunk, Vec3(0, height * 0.5f, 0));
    k.Add(DomeM(0.45f, kCactusRib, 2, 8), Vec3(0, height, 0));
    // Both arms start 0.3 from the axis, inside the 0.45 trunk, which hides the joint. The second
    // always begins higher, at 0.55 of the height or more, against at most 0.5 for the first.
    k.Add(CactusArm(0.3f, height * (0.4f + 0.1f * Hash01(seed, 1)), 1, 0.6f, height * 0.3f));
    k.Add(CactusArm(-0.3f, height * (0.55f + 0.1f * Hash01(seed, 2)), -1, 0.5f, height * 0.22f));
    k.Add(SphereM(0.16f, kBloom, 2, 6), Vec3(0, height + 0.42f, 0));
    return k;
}
}  // namespace

DecoSet DesertDecorations() {
    DecoSet d;
    d.grass.lit.Add(Blades(7, 0.75f, 0.22f, kStraw, kStrawTip, 5, 0.08f), Vec3(0, kGrassBase, 0));

    d.stone.lit.Add(Rock(0.45f, kSandstone, 9, 0.55f, kSandstoneLight), Vec3(0, kGrassBase - 0.05f, 0));

    // The great pyramid in alternating bands with a golden cap and a dark doorway toward +x, on a sandstone
    // mesa (which hides in a side piece; beside a fork it lifts the pyramid to the track's height).
    constexpr float kMesa = 5.6f, kHeight = 11.5f, kApothem = 6.2f;
    constexpr int kBands = 7;
    for (int i = 0; i < 3; ++i) {  // the mesa in strata, flat on top, its sides sloping out
        // Each layer's top radius equals the next one's bottom radius: 4.5 to 4.2, 4.2 to 3.9, 3.9
        // to 3.6.
        const float h = kMesa / 3, r1 = 3.6f + 0.3f * (2 - i), r0 = r1 + 0.3f;
        MeshData layer = FrustumM(r0, r1, h, i % 2 ? kSandstone : kSandstoneLight, 9);
        Jitter(layer, 0.2f, 13 + i);
        // With nine sides, 40 degrees is one side, so the turned layers still line up.
        d.large.lit.Add(layer, Vec3(0, kLargeBase + h * (i + 0.5f), 0), Vec3(0, 40.0f * i, 0));
    }
    // FrustumM takes corner radii, so the distance to a flat face is multiplied by the square root
    // of two: 6.2 becomes about 8.77.
    const float base = kLargeBase + kMesa, r = kApothem * std::sqrt(2.0f);
    for (int i = 0; i < kBands; ++i) {
        float y0 = kHeight * i / kBands, y1 = kHeight * (i + 1) / kBands;
        // The last band is the cap. Its upper radius works out to zero, which closes the pyramid
        // to a point.
        Color c = i == kBands - 1 ? kGold : (i % 2 ? kPyramidB : kPyramidA);
        d.large.lit.Add(FrustumM(r * (1 - y0 / kHeight), r * (1 - y1 / kHeight), y1 - y0, c, 4),
                        Vec3(0, base + (y0 + y1) * 0.5f, 0), Vec3(0, 45, 0));
    }
    // Distance of the sloping face from the axis at half the door's height, about 5.55, so the
    // door sits in the surface; its tilt leans the top inward.
    const float doorH = 2.4f, faceX = kApothem * (1 - (doorH * 0.5f) / kHeight);
    d.large.lit.Add(BoxM(Vec3(0.5f, doorH, 1.6f), kDoor), Vec3(faceX - 0.1f, base + doorH * 0.5f, 0),
                    Vec3(0, 0, 19));

    // Palm: a curving ringed trunk, drooping fronds and coconuts.
    MeshKit& p = d.side.lit;
    Vec3 at(0, kSideBase, 0);
    constexpr int kRings = 7;
    for (int i = 0; i < kRings; ++i) {
        // The sideways step grows with each ring and so bends the trunk. After seven rings `at`
        // has moved 1.89 toward +x and 5.6 up, and the crown is placed from there.
        Vec3 next = at + Vec3(0.12f + 0.05f * i, 0.8f, 0);
        // Each ring ends at the radius where the next begins, tapering from 0.42 to 0.21.
        float r0 = 0.42f - 0.03f * i;
        p.Along(FrustumM(r0, r0 - 0.03f, 0.86f, i % 2 ? kTrunkA : kTrunkB, 7), (at + next) * 0.5f, next - at);
        at = next;
    }
    for (int i = 0; i < 7; ++i) {
        float a = glm::radians(360.0f / 7 * i + 10);
        Vec3 out(std::cos(a), 0, std::sin(a));
        MeshData frond = ConeM(0.55f, 2.8f, kFrond, 3);
        Paint(frond, [](Vec3 q, Vec3, Color c) { return q.y > 0.4f ? kFrondLight : c; });
        // The frond's middle is 1.2 out, so its thick end starts within the trunk top and its tip
        // droops about 0.6 below `at`. The small z scale flattens the cone into a leaf.
        p.Along(frond, at + out * 1.2f + Vec3(0, -0.15f, 0), out + Vec3(0, -0.35f, 0), Vec3(1, 1, 0.22f));
    }
    for (int i = 0; i < 3; ++i) {
        float a = glm::radians(120.0f * i + 40);
        p.Add(SphereM(0.24f, kCoconut, 3, 6), at + Vec3(std::cos(a) * 0.3f, -0.3f, std::sin(a) * 0.3f));
    }

    // A saguaro, a small barrel cactus in bloom and a sandstone rock.
    MeshKit& g = d.group.lit;
    g.Add(Saguaro(3.4f, 3), Vec3(-0.5f, kGroupBaseLow, 0));
    // Squashed to a half-height of about 0.47 and centred at 0.42, so it sinks slightly into the
    // ground.
    g.Add(SphereM(0.55f, kCactus, 4, 8), Vec3(1.2f, kGroupBaseLow + 0.42f, 0.9f), Vec3(0), Vec3(1, 0.85f, 1));
    g.Add(SphereM(0.16f, kBloom, 2, 6), Vec3(1.2f, kGroupBaseLow + 0.92f, 0.9f));
    g.Add(Rock(0.7f, kSandstone, 4, 0.6f, kSandstoneLight), Vec3(1.0f, kGroupBaseLow - 0.05f, -1.0f));
    g.Add(Blades(5, 0.6f, 0.2f, kStraw, kStrawTip, 6, 0.07f), Vec3(-1.5f, kGroupBaseLow, 0.8f));

    d.tall.lit.Add(Blades(12, 3.0f, 0.7f, kStraw, kStrawTip, 43, 0.14f));
    return d;
}

}  // namespace content::art
