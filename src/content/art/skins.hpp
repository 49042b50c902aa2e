// The avatar looks as parts for the rig in skins.cpp: lit, glowing, glass and colour-cycling meshes plus where
// the eyes go. Coordinates are the avatar root's: forward is -x, the lowest point near y -1 (the rig settles it
// at exactly -1), about 2 units across.
#pragma once
#include "content/art/kit.hpp"

namespace content::art {

struct EyeStyle {
    bool show = true;
    Vec3 centre{-0.86f, 0.28f, 0};  // middle between the two eyes
    float spacing = 0.36f;          // each eye's distance from the middle (along z)
    float size = 0.25f;             // radius of the eye white
    float splay = 14;               // degrees each eye turns outward
    Color white = Color::Bytes(255, 255, 255);
    Color pupil = Color::Bytes(34, 30, 44);
};

struct SkinLook {
    MeshKit body;   // lit, vertex coloured
    MeshKit glow;   // emissive
    MeshKit glass;  // transparent (alpha from the vertex colours)
    bool glassGlow = false;  // the glass glows too
    MeshKit hue;    // white parts whose colour cycles through the rainbow
    EyeStyle eyes;
    // Eyes of their own kind in place of the standard pair (relative to eyes.centre); they blink the same way.
    MeshKit customEyes;
    bool customEyesGlow = false;
};

// Shared palette of the avatars.
namespace skin_colors {
inline constexpr Color kBeak = Color::Bytes(255, 160, 40);
inline constexpr Color kFeet = Color::Bytes(255, 140, 50);
inline constexpr Color kDark = Color::Bytes(40, 36, 52);
inline constexpr Color kCheek = Color::Bytes(255, 140, 160);
inline constexpr Color kSilver = Color::Bytes(200, 208, 220);
inline constexpr Color kFork = Color::Bytes(70, 40, 96);
inline constexpr Color kForkTines = Color::Bytes(236, 200, 90);
}  // namespace skin_colors

// Birds (skins_birds.cpp): 0 blue, 1 gray, 7 yellow, 14 white.
SkinLook BirdLook(int index);
// Creatures and food (skins_creatures.cpp): 2 apple, 3 ball, 4 skinny man, 5 mushroom, 6 slime, 8 stickman,
// 10 tortoise, 11 dirt, 13 rainbow, 15 Diduridi, 16 Vornik, 17 Good Observer, 20 Hades' envoy, 21 photon.
SkinLook CreatureLook(int index);
// Things (skins_things.cpp): 9 car, 12 claw machine, 18 pyramid, 19 building.
SkinLook ThingLook(int index);

// The envoy's fork, upright along +y with its shaft's end at y 0 and its tines spread along x (shared by the
// envoy and its death effect).
MeshKit ForkMesh(float length);

}  // namespace content::art
