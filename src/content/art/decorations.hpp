// Decoration looks of the five worlds as parts for the rig in decorations.cpp. Each part is authored about the
// placement origin the track uses (see art.hpp): grass and stones stand at y -0.1 (placed 0.1 above the walking
// surface), the large scenery's base at y -11.2, the side scenery's at -0.6, the group's at -0.1 (levels 0 and
// 1) or -0.45 and centred 5 toward -z (levels 2 to 4, where the track places it 0.35 higher at a piece's edge),
// and the tall grass from -1.6 upward.
#pragma once
#include "content/art/kit.hpp"

namespace content::art {

struct DecoLook {
    MeshKit lit;
    MeshKit glow;        // emissive
    MeshKit spin;        // a part turning about `spinAxis` through `spinAt` (lit, or emissive if spinGlow)
    Vec3 spinAt{0};
    Vec3 spinAxis{0, 1, 0};
    float spinSpeed = 0;
    bool spinGlow = false;
};

struct DecoSet {
    DecoLook grass, stone, large, side, group;
    DecoLook tall;       // blades rooted at y 0 of their own part; the rig lifts them to -1.6
};

// Base heights of the placement origins (see the comment above).
inline constexpr float kGrassBase = -0.1f;
inline constexpr float kLargeBase = -11.2f;
inline constexpr float kSideBase = -0.6f;
inline constexpr float kGroupBaseLow = -0.1f;   // levels 0 and 1
inline constexpr float kGroupBaseHigh = -0.45f; // levels 2 to 4
inline constexpr float kGroupShiftHigh = -5.0f; // levels 2 to 4: z of the group's centre
inline constexpr float kTallBase = -1.6f;

DecoSet MeadowDecorations();
DecoSet DesertDecorations();
DecoSet CityDecorations();
DecoSet UnderworldDecorations();
DecoSet LightDecorations();

// Shared generators.
// A tuft of `count` blades (flat, tapered, leaning outward) from y 0 to about `height`, coloured base to tip.
MeshKit Blades(int count, float height, float spread, Color base, Color tip, std::uint32_t seed, float width = 0.16f);
// A lumpy low-poly rock of about `radius`, flat-ish, resting on y 0.
MeshKit Rock(float radius, Color color, std::uint32_t seed, float flatten = 0.65f, Color top = Color(0, 0, 0, 0));
// A pointed crystal (a hexagonal prism with a pyramid tip) from y 0 to `height`, standing along +y.
MeshData Crystal(float radius, float height, Color color, int sides = 6);

}  // namespace content::art
