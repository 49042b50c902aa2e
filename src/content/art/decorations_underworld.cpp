// The underworld's decorations: ghost weeds, dark crystal shards, a bone-white column with a brazier, a lava
// pool, a glowing crystal cluster and tall ghost reeds. Glow lives in emissive parts. The weeds are violet with
// pale glowing spores, never red and orange: nothing harmless may look like a saw.
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "content/art/decorations.hpp"

namespace content::art {

namespace {
const Color kWeed = Color::Bytes(66, 54, 104), kWeedTip = Color::Bytes(128, 104, 176);
const Color kSpore = Color::Bytes(190, 150, 255), kSporeHot = Color::Bytes(226, 250, 255);
const Color kEmber = Color::Bytes(255, 140, 40), kEmberHot = Color::Bytes(255, 210, 90);
const Color kCrystal = Color::Bytes(74, 48, 100), kCrystalGlow = Color::Bytes(220, 90, 255);
const Color kBone = Color::Bytes(232, 222, 198), kBoneDark = Color::Bytes(196, 184, 160);
const Color kBasalt = Color::Bytes(58, 50, 58), kBasaltLight = Color::Bytes(86, 76, 84);
const Color kLava = Color::Bytes(255, 120, 30), kLavaHot = Color::Bytes(255, 220, 100);

MeshKit GhostTuft(int count, float height, float spread, std::uint32_t seed, MeshKit& glow, float width) {
    MeshKit k = Blades(count, height, spread, kWeed, kWeedTip, seed, width);
    // A round glowing spore at each blade's tip: soft and round, nothing like a blade's teeth.
    for (int i = 0; i < count; ++i) {
        float a = glm::two_pi<float>() * (i + 0.5f * Hash01(seed, i)) / count;
        float r = spread * (0.3f + 0.7f * Hash01(seed + 1, i));
        float h = height * (0.7f + 0.3f * Hash01(seed + 2, i));
        float lean = 0.12f + 0.3f * Hash01(seed + 3, i);
        Vec3 foot(std::cos(a) * r, 0, std::sin(a) * r);
        Vec3 dir = glm::normalize(Vec3(std::cos(a) * lean, 1, std::sin(a) * lean));
        glow.Add(SphereM(width * 0.75f, i % 2 ? kSpore : kSporeHot, 3, 6), foot + dir * (h * 0.97f));
    }
    return k;
}
}  // namespace

DecoSet UnderworldDecorations() {
    DecoSet d;
    d.grass.lit.Add(GhostTuft(4, 0.8f, 0.16f, 9, d.grass.glow, 0.13f));
    d.grass.lit.data = [&] { MeshKit k; k.Add(d.grass.lit, Vec3(0, kGrassBase, 0)); return k.data; }();
    d.grass.glow.data = [&] { MeshKit k; k.Add(d.grass.glow, Vec3(0, kGrassBase, 0)); return k.data; }();

    d.stone.lit.Add(Crystal(0.22f, 0.9f, kCrystal, 5), Vec3(0, kGrassBase - 0.05f, 0), Vec3(14, 0, 8));
    d.stone.lit.Add(Crystal(0.14f, 0.55f, kCrystal, 5), Vec3(0.3f, kGrassBase - 0.05f, 0.15f), Vec3(-10, 30, -26));
    d.stone.glow.Add(SphereM(0.1f, kCrystalGlow, 2, 5), Vec3(0.08f, kGrassBase + 0.02f, 0.04f));

    // Bone-white column with a plinth, a fluted shaft, a capital and a burning brazier.
    MeshKit& c = d.large.lit;
    c.Add(BoxM(Vec3(4.2f, 1.2f, 4.2f), kBoneDark), Vec3(0, kLargeBase + 0.6f, 0));
    c.Add(BoxM(Vec3(3.6f, 0.6f, 3.6f), kBone), Vec3(0, kLargeBase + 1.5f, 0));
    MeshData shaft = CylM(1.3f, 13.0f, kBone, 12);
    Paint(shaft, [](Vec3 p, Vec3, Color col) {
        int flute = static_cast<int>(std::floor((std::atan2(p.z, p.x) / glm::two_pi<float>() + 0.5f) * 12 + 0.5f));
        return flute % 2 ? kBoneDark : col;
    });
    c.Add(shaft, Vec3(0, kLargeBase + 1.8f + 6.5f, 0));
    const float top = kLargeBase + 14.8f;
    c.Add(FrustumM(1.3f, 1.8f, 0.7f, kBone, 12), Vec3(0, top + 0.35f, 0));
    c.Add(BoxM(Vec3(3.8f, 0.6f, 3.8f), kBoneDark), Vec3(0, top + 1.0f, 0));
    c.Add(FrustumM(0.5f, 1.5f, 1.0f, kBasalt, 8), Vec3(0, top + 1.8f, 0));
    for (int i = 0; i < 5; ++i) {
        float a = glm::radians(72.0f * i);
        d.large.glow.Along(ConeM(0.5f, 1.6f + 0.6f * Hash01(61, i), i % 2 ? kEmber : kEmberHot, 5),
                           Vec3(std::cos(a) * 0.6f, top + 2.9f, std::sin(a) * 0.6f), Vec3(std::cos(a) * 0.2f, 1, std::sin(a) * 0.2f));
    }
    d.large.glow.Add(ConeM(0.8f, 2.8f, kEmberHot, 6), Vec3(0, top + 3.5f, 0));
    // A glowing crack down the shaft.
    for (int s = 0; s < 5; ++s)
        d.large.glow.Along(BoxM(Vec3(0.12f, 1.1f, 0.12f), kEmber), Vec3(1.28f, top - 2.0f - 1.0f * s, (s % 2 ? 0.2f : -0.2f)),
                           Vec3(0, 1, s % 2 ? 0.4f : -0.4f));

    // Lava pool: a lumpy basalt rim around glowing lava with bubbles.
    MeshData rim = TorusM(1.75f, 0.5f, kBasalt, 12, 5);
    Jitter(rim, 0.12f, 71);
    Paint(rim, [](Vec3, Vec3 n, Color col) { return n.y > 0.6f ? kBasaltLight : col; });
    d.side.lit.Add(rim, Vec3(0, kSideBase + 0.3f, 0), Vec3(0), Vec3(1, 0.8f, 1));
    d.side.glow.Add(CylM(1.7f, 0.2f, kLava, 12), Vec3(0, kSideBase + 0.35f, 0));
    d.side.glow.Add(DomeM(0.3f, kLavaHot, 2, 6), Vec3(0.5f, kSideBase + 0.45f, 0.4f));
    d.side.glow.Add(DomeM(0.2f, kLavaHot, 2, 6), Vec3(-0.6f, kSideBase + 0.45f, -0.3f));
    d.side.glow.Add(DomeM(0.15f, kLavaHot, 2, 6), Vec3(-0.1f, kSideBase + 0.45f, 0.8f));
    d.side.lit.Add(Rock(0.5f, kBasalt, 72, 0.7f, kBasaltLight), Vec3(2.2f, kSideBase, 0.8f));

    // Crystal cluster on a basalt mound, glowing at the heart (centred 5 toward -z).
    const Vec3 o(0, kGroupBaseHigh, kGroupShiftHigh);
    d.group.lit.Add(Rock(1.5f, kBasalt, 81, 0.45f, kBasaltLight), o + Vec3(0, -0.1f, 0));
    const Vec3 tilts[] = {{0, 0, 0}, {22, 0, 12}, {-18, 40, -20}, {10, 120, 26}, {-24, 200, 14}, {16, 280, -22}};
    const float heights[] = {3.4f, 2.3f, 2.0f, 1.6f, 1.9f, 1.4f};
    for (int i = 0; i < 6; ++i) {
        Vec3 at = i == 0 ? Vec3(0) : Vec3(std::cos(glm::radians(60.0f * i)), 0, std::sin(glm::radians(60.0f * i))) * 0.7f;
        d.group.lit.Add(Crystal(0.32f + 0.04f * (i == 0), heights[i], kCrystal, 5), o + at + Vec3(0, 0.3f, 0), tilts[i]);
    }
    d.group.glow.Add(Crystal(0.16f, 1.6f, kCrystalGlow, 5), o + Vec3(0.1f, 0.6f, 0.5f), Vec3(-12, 0, 18));
    d.group.glow.Add(Crystal(0.12f, 1.1f, kCrystalGlow, 5), o + Vec3(-0.5f, 0.5f, -0.3f), Vec3(14, 0, -20));

    d.tall.lit.Add(GhostTuft(9, 3.1f, 0.6f, 49, d.tall.glow, 0.2f));
    return d;
}

}  // namespace content::art
