// The run's backdrop looks: a far background plane (a soft vertical gradient), a far ground of low-poly hills,
// a layer of puffy clouds and a ribbon of distant mountains on the horizon. The run's code places and moves
// them; their sizes suit its layers (the plane some 320 ahead, the ground and mountains far below the track).
// Hills, mountains and clouds are painted in light neutral tones and tinted by the world the sky shows, so
// each world has its own land: green meadows, sand dunes and red mesas, grey city haze, ash and embers, pale light.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "content/art/art.hpp"
#include "content/art/kit.hpp"
#include "host/time.hpp"

namespace content::art {

namespace {
// Background plane: width, height and its gradient from the top down.
constexpr float kPlaneWidth = 1400, kPlaneHeight = 1000;
const Color kSkyBands[] = {Color::Bytes(120, 190, 236), Color::Bytes(142, 208, 240), Color::Bytes(186, 226, 246),
                           Color::Bytes(226, 242, 250)};

// Far ground: a heightfield of rolling hills.
constexpr int kGroundCells = 28;
constexpr float kGroundSize = 900, kHillHeight = 34;
const Color kHillLow = Color::Bytes(176, 180, 176), kHillHigh = Color::Bytes(236, 238, 226);

// Clouds: a layer spread over a square, around the layer's origin.
constexpr int kClouds = 16;
constexpr float kCloudField = 260;
const Color kCloud = Color::Bytes(255, 255, 255), kCloudBelly = Color::Bytes(222, 232, 246);

// Horizon: a ribbon of mountains along x, facing -z.
constexpr int kPeaks = 26;
constexpr float kRibbon = 1400;
const Color kRock = Color::Bytes(196, 200, 210), kRockDark = Color::Bytes(160, 164, 178), kSnow = Color::Bytes(252, 252, 255);

// Each layer's tint in each world (multiplies the neutral paint).
using WorldTints = std::array<Color, kLevels>;
const WorldTints kHillTints = {Color::Bytes(110, 196, 120), Color::Bytes(255, 206, 140), Color::Bytes(104, 118, 196),
                               Color::Bytes(92, 52, 58), Color::Bytes(214, 236, 255)};
const WorldTints kMountainTints = {Color::Bytes(200, 216, 246), Color::Bytes(246, 170, 120), Color::Bytes(150, 160, 226),
                                   Color::Bytes(120, 70, 74), Color::Bytes(236, 244, 255)};
const WorldTints kCloudTints = {Color::Bytes(255, 255, 255), Color::Bytes(255, 244, 226), Color::Bytes(214, 218, 228),
                                Color::Bytes(140, 104, 110), Color::Bytes(255, 255, 255)};

// Tints a backdrop layer by the world the live sky shows: the level whose background is nearest the main
// camera's, eased so a level's fade carries the land along.
class WorldTint : public host::Behaviour {
public:
    WorldTints tints{};
    void Update() override {
        host::Runtime* rt = gameObject()->runtime();
        const host::GameObject* cam = rt ? rt->FindWithTag("MainCamera") : nullptr;
        const auto* camera = cam ? cam->GetComponent<host::Camera>() : nullptr;
        if (!camera) return;
        int nearest = 0;
        float best = 1e9f;
        for (int l = 0; l < kLevels; ++l) {
            const Color& b = LevelPalette(l).background;
            const float d = glm::length(Vec3(b.r - camera->background.r, b.g - camera->background.g,
                                             b.b - camera->background.b));
            if (d < best) {
                best = d;
                nearest = l;
            }
        }
        const Color& target = tints[static_cast<std::size_t>(nearest)];
        current_ = started_ ? host::Lerp(current_, target, 2.0f * host::Time::deltaTime) : target;
        started_ = true;
        std::vector<host::MeshRenderer*> meshes;
        gameObject()->GetComponentsInChildren(meshes, true);
        for (host::MeshRenderer* m : meshes) m->material.color = Color(current_.r, current_.g, current_.b, m->material.color.a);
    }

private:
    Color current_ = Color::White();
    bool started_ = false;
};

MeshKit GradientPlane() {
    MeshKit kit;
    constexpr int kBands = static_cast<int>(std::size(kSkyBands)) - 1;
    for (int i = 0; i < kBands; ++i) {
        float y0 = kPlaneHeight * 0.5f - kPlaneHeight * i / kBands, y1 = y0 - kPlaneHeight / kBands;
        MeshData band = host::render::Plane({.size = {kPlaneWidth, kPlaneHeight / kBands}, .color = V(kSkyBands[i])});
        // Plane lies in xz facing +y: its z = -h/2 edge becomes the top once stood up facing -z.
        for (auto& v : band.vertices) v.color = V(v.position.z < 0 ? kSkyBands[i] : kSkyBands[i + 1]);
        kit.Add(band, Vec3(0, (y0 + y1) * 0.5f, 0), Vec3(-90, 0, 0));
    }
    return kit;
}

float HillHeight(float x, float z) {
    float h = 0.5f + 0.5f * std::sin(x * 0.011f + 1.3f) * std::cos(z * 0.014f);
    h += 0.35f * std::sin(x * 0.027f + z * 0.019f + 0.7f);
    h += 0.15f * (Hash01(3, static_cast<std::uint32_t>(std::lround(x * 7 + z * 131))) - 0.5f);
    return std::max(0.0f, h) * kHillHeight;
}

// The hills in square patches of cells, so the renderer can leave out the patches outside the view.
constexpr int kPatchCells = 7;

MeshKit HillPatch(int firstI, int firstJ) {
    MeshData m;
    const float step = kGroundSize / kGroundCells, half = kGroundSize * 0.5f;
    auto vertex = [&](float x, float z) {
        float h = HillHeight(x, z);
        Color c = Mix(kHillLow, kHillHigh, h / kHillHeight);
        m.vertices.push_back({Vec3(x, h, z), Vec3(0, 1, 0), V(c)});
        return static_cast<std::uint32_t>(m.vertices.size() - 1);
    };
    for (int i = firstI; i < std::min(firstI + kPatchCells, kGroundCells); ++i) {
        for (int j = firstJ; j < std::min(firstJ + kPatchCells, kGroundCells); ++j) {
            float x0 = -half + step * i, z0 = -half + step * j, x1 = x0 + step, z1 = z0 + step;
            // Two triangles per cell with their own vertices (flat shaded); cross(b - a, c - a) points up.
            std::uint32_t a = vertex(x0, z0), b = vertex(x0, z1), c = vertex(x1, z1);
            m.indices.insert(m.indices.end(), {a, b, c});
            a = vertex(x0, z0), b = vertex(x1, z1), c = vertex(x1, z0);
            m.indices.insert(m.indices.end(), {a, b, c});
        }
    }
    MeshKit kit;
    kit.data = std::move(m);
    return kit;
}

MeshKit Cloud(float size, std::uint32_t seed) {
    MeshKit k;
    const int puffs = 4 + static_cast<int>(Hash01(seed, 0) * 3);
    for (int i = 0; i < puffs; ++i) {
        float t = (puffs > 1 ? static_cast<float>(i) / (puffs - 1) : 0.5f) - 0.5f;
        float r = size * (0.28f + 0.16f * Hash01(seed, i + 1)) * (1 - std::abs(t) * 0.7f);
        MeshData puff = SphereM(r, kCloud, 4, 8);
        Jitter(puff, r * 0.08f, seed + i);
        Paint(puff, [](Vec3, Vec3 n, Color c) { return n.y < -0.2f ? kCloudBelly : c; });
        k.Add(puff, Vec3(t * size * 1.2f, r * 0.35f, (Hash01(seed, i + 9) - 0.5f) * size * 0.3f), Vec3(0),
              Vec3(1, 0.72f, 1));
    }
    return k;
}

MeshKit Mountains() {
    MeshKit k;
    for (int i = 0; i < kPeaks; ++i) {
        float x = -kRibbon * 0.5f + kRibbon * (i + Hash01(31, i) * 0.6f) / kPeaks;
        float h = 45 + 50 * Hash01(32, i), r = 40 + 30 * Hash01(33, i);
        float z = (Hash01(34, i) - 0.5f) * 40 + (i % 2) * 30;
        MeshData peak = ConeM(r, h, kRock, 6);
        Jitter(peak, 4, 35 + i);
        const float snowLine = h * 0.18f;
        Paint(peak, [&](Vec3 p, Vec3 n, Color c) {
            if (p.y > snowLine) return kSnow;
            return n.x > 0.2f ? kRockDark : c;
        });
        k.Add(peak, Vec3(x, h * 0.5f, z), Vec3(0, 360 * Hash01(36, i), 0));
    }
    return k;
}
}  // namespace

Backdrop BuildBackdrop(host::TemplateLibrary& lib) {
    Backdrop b;
    b.bgPlane = lib.NewObject("bgPlane");
    MeshChild(lib, b.bgPlane, "model", GradientPlane(), {.unlit = true});

    b.bgGround = lib.NewObject("bgGround");
    float top = 0;
    for (int i = 0; i < kGroundCells; i += kPatchCells) {
        for (int j = 0; j < kGroundCells; j += kPatchCells) {
            const MeshKit patch = HillPatch(i, j);
            for (const auto& v : patch.data.vertices) top = std::max(top, v.position.y);
            MeshChild(lib, b.bgGround, "model", patch);
        }
    }
    // The patches tile the square without a gap, so the sky need not be drawn where they are seen.
    auto* cover = b.bgGround->AddComponent<host::GroundCover>();
    cover->area = host::Vec4(-kGroundSize * 0.5f, -kGroundSize * 0.5f, kGroundSize * 0.5f, kGroundSize * 0.5f);
    cover->top = top;
    b.bgGround->AddComponent<WorldTint>()->tints = kHillTints;

    b.cloud = lib.NewObject("cloud");
    for (int i = 0; i < kClouds; ++i) {  // one object a cloud, so those out of view are left out
        float x = (Hash01(41, i) - 0.5f) * kCloudField, z = (Hash01(42, i) - 0.5f) * kCloudField;
        float y = (Hash01(43, i) - 0.5f) * 16;
        MeshKit cloud;
        cloud.Add(Cloud(14 + 16 * Hash01(44, i), 50 + i), Vec3(0), Vec3(0, 360 * Hash01(45, i), 0));
        MeshChild(lib, b.cloud, "model", cloud, {}, Vec3(x, y, z));
    }
    b.cloud->AddComponent<WorldTint>()->tints = kCloudTints;

    b.horizon = lib.NewObject("horizon");
    MeshChild(lib, b.horizon, "model", Mountains());
    b.horizon->AddComponent<WorldTint>()->tints = kMountainTints;
    return b;
}

}  // namespace content::art
