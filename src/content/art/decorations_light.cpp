// The light world's decorations: hovering light wisps, prism shards, a light pillar, a floating ring, a prism
// cluster and tall light grass; white and pale blue, with glowing (emissive) accents.
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "content/art/decorations.hpp"

namespace content::art {

namespace {
const Color kWisp = Color::Bytes(255, 236, 150), kWispCool = Color::Bytes(160, 236, 255);
const Color kPrism = Color::Bytes(170, 214, 246), kPrismLight = Color::Bytes(226, 244, 255);
const Color kGlow = Color::Bytes(190, 240, 255), kGlowGold = Color::Bytes(255, 236, 160);
const Color kPillar = Color::Bytes(244, 248, 255), kPillarShade = Color::Bytes(206, 224, 244);
const Color kBlade = Color::Bytes(200, 228, 250), kBladeTip = Color::Bytes(246, 252, 255);
}  // namespace

DecoSet LightDecorations() {
    DecoSet d;
    // Light wisps: three small glowing diamonds hovering over a pale sprout.
    d.grass.lit.Add(Blades(3, 0.4f, 0.1f, kBlade, kBladeTip, 13, 0.1f), Vec3(0, kGrassBase, 0));
    const Vec3 wisps[] = {{0, 0.6f, 0}, {0.3f, 0.95f, 0.2f}, {-0.25f, 1.2f, -0.15f}};
    for (int i = 0; i < 3; ++i)
        d.grass.glow.Add(SphereM(0.12f - 0.02f * i, i % 2 ? kWispCool : kWisp, 2, 4), wisps[i] + Vec3(0, kGrassBase, 0),
                         Vec3(0, 45, 0), Vec3(1, 1.5f, 1));

    d.stone.lit.Add(Crystal(0.2f, 0.8f, kPrism, 6), Vec3(0, kGrassBase - 0.05f, 0), Vec3(0, 0, 62));
    d.stone.lit.Add(Crystal(0.14f, 0.5f, kPrismLight, 6), Vec3(0.15f, kGrassBase - 0.05f, 0.25f), Vec3(20, 40, -16));

    // Light pillar: a white hexagonal shaft ringed with glowing bands, crowned by a floating diamond.
    MeshKit& p = d.large.lit;
    p.Add(FrustumM(2.4f, 2.0f, 1.2f, kPillarShade, 6), Vec3(0, kLargeBase + 0.6f, 0));
    p.Add(CylM(1.5f, 14.0f, kPillar, 6), Vec3(0, kLargeBase + 1.2f + 7.0f, 0));
    const float top = kLargeBase + 15.2f;
    p.Add(FrustumM(1.5f, 2.1f, 0.8f, kPillarShade, 6), Vec3(0, top + 0.4f, 0));
    for (int i = 0; i < 4; ++i)
        d.large.glow.Add(CylM(1.56f, 0.3f, kGlow, 6), Vec3(0, top - 2.0f - 2.6f * i, 0));
    d.large.spin.Add(SphereM(1.1f, kGlowGold, 2, 4), Vec3(0), Vec3(0), Vec3(1, 1.6f, 1));
    d.large.spinAt = Vec3(0, top + 3.0f, 0);
    d.large.spinSpeed = 60;
    d.large.spinGlow = true;

    // A glowing ring turning slowly over a small pedestal.
    d.side.lit.Add(FrustumM(0.8f, 0.5f, 0.6f, kPillarShade, 6), Vec3(0, kSideBase + 0.3f, 0));
    d.side.lit.Add(CylM(0.5f, 0.15f, kPillar, 6), Vec3(0, kSideBase + 0.68f, 0));
    d.side.glow.Add(SphereM(0.22f, kGlowGold, 2, 4), Vec3(0, kSideBase + 2.7f, 0), Vec3(0), Vec3(1, 1.4f, 1));
    d.side.spin.Add(TorusM(1.5f, 0.2f, kGlow, 20, 5), Vec3(0), Vec3(90, 0, 0));
    d.side.spinAt = Vec3(0, kSideBase + 2.7f, 0);
    d.side.spinSpeed = 45;
    d.side.spinGlow = true;

    // Prism cluster (centred 5 toward -z).
    const Vec3 o(0, kGroupBaseHigh, kGroupShiftHigh);
    d.group.lit.Add(FrustumM(1.6f, 1.3f, 0.4f, kPillarShade, 6), o + Vec3(0, 0.2f, 0));
    const Vec3 tilts[] = {{0, 0, 0}, {20, 0, 14}, {-16, 50, -18}, {12, 130, 24}, {-22, 210, 12}};
    const float heights[] = {3.2f, 2.2f, 1.8f, 1.6f, 2.0f};
    for (int i = 0; i < 5; ++i) {
        Vec3 at = i == 0 ? Vec3(0) : Vec3(std::cos(glm::radians(72.0f * i)), 0, std::sin(glm::radians(72.0f * i))) * 0.75f;
        d.group.lit.Add(Crystal(0.34f, heights[i], i % 2 ? kPrismLight : kPrism, 6), o + at + Vec3(0, 0.35f, 0), tilts[i]);
    }
    d.group.glow.Add(Crystal(0.14f, 1.4f, kGlow, 6), o + Vec3(0.4f, 0.4f, -0.5f), Vec3(-10, 0, -18));

    d.tall.lit.Add(Blades(10, 3.0f, 0.6f, kBlade, kBladeTip, 53, 0.17f));
    for (int i = 0; i < 4; ++i) {
        float a = glm::radians(90.0f * i + 15);
        d.tall.glow.Add(SphereM(0.13f, i % 2 ? kWispCool : kWisp, 2, 4),
                        Vec3(std::cos(a) * 0.6f, 2.4f + 0.5f * Hash01(54, i), std::sin(a) * 0.6f), Vec3(0, 45, 0),
                        Vec3(1, 1.5f, 1));
    }
    return d;
}

}  // namespace content::art
