// The run's art: level palettes, decorations, avatar models, effects and backdrop, built from primitives.
// Scene builders and ground templates ask this module for looks; it adds no game classes, physics bodies or
// behaviours of the game's rules (only looks, their animators and self-contained effects).
#pragma once
#include <array>
#include <memory>

#include "host/math.hpp"
#include "host/runtime.hpp"

namespace host::render {
struct MeshData;
}

namespace content::art {

inline constexpr int kLevels = 5;
inline constexpr int kSkins = 22;

// Colours of one level's world (track.md and look.md describe the five worlds).
struct Palette {
    host::Color background;   // camera background; level 0 is the start's sky blue, 1..4 the given level colours
    host::Color top;          // walking surface of a ground block
    host::Color side;         // its sides
    host::Color accent;       // trims, cracks, glow (emissive on levels 3 and 4)
    host::Color scenery;      // main colour of the scenery objects
    host::Color dust;         // landing dust and move particles
};
const Palette& LevelPalette(int level);

// A ground block's look as a child of `parent`: a box of `size` whose centre is at `center` (parent-local),
// top face light, sides darker, per the level. Adds only MeshRenderers (colliders are the caller's).
host::GameObject* AddBlockLook(host::ObjectSpace& space, host::GameObject* parent, int level, host::Vec3 center,
                               host::Vec3 size);
// A saw blade's look (teeth, saturated red and silver) of `radius`, spinning about its local z, as a child.
host::GameObject* AddSawLook(host::ObjectSpace& space, host::GameObject* parent, host::Vec3 center, float radius);

// The six decoration templates of a level, by index: 0 grass tuft, 1 small stone, 2 large scenery object (for a
// fork's closed lane and side pieces), 3 scenery object for a side piece (stands at height 4), 4 scenery object or
// group for a side piece, 5 tall grass: its child "trigger" carries a trigger BoxCollider tagged "grasstall" and the
// root an animator with the trigger "touch" (a sway). Decorations have no solid colliders.
// Each stands on the walking surface (3.5 above a piece's root) where the track places it: 0 and 1 at +3.6,
// 2 at +14.56 (its base 11.2 below its origin; at +9 on a side piece its lowest 5.6 hide inside the block),
// 3 at +4, 4 at +3.5 on levels 0-1 and, on levels 2-4, at +3.85 on the piece's +z edge (so its looks sit 5
// toward -z from its origin), 5 at +5. Every look is on a child of the root (the track moves a scenery copy's
// children under its piece and leaves the root behind).
std::array<host::GameObject*, 6> BuildDecorations(host::TemplateLibrary& lib, int level);

// The avatar model of skin `index` (0..21, names in the skin table), as a template root: looks only, facing its
// local -x (so a yaw of 90 faces +z), its lowest point 1.0 below the root's origin (a radius-1 sphere fits it), a
// child named "body" tagged "body", and on the root an animator with the bool "isStart" and the trigger "jump"
// (squash on take-off, stretch in the air) acting on a child named "model" (never on the root, which physics
// moves). The caller adds the tag "Player", the physics body and the game class.
host::GameObject* BuildSkinModel(host::TemplateLibrary& lib, int index);

// A chunky question mark in the avatars' frame (facing -x, lowest point 1.0 below the root, about 2 tall), for a
// skin not owned yet. Looks only.
host::GameObject* BuildQuestionMark(host::TemplateLibrary& lib);

// Effect templates (self-removing particle effects unless said).
struct Effects {
    host::GameObject* deathParticle = nullptr;     // default death burst
    host::GameObject* clawDeathParticle = nullptr;
    host::GameObject* fbDeathParticle = nullptr;
    host::GameObject* yellowDeathParticle = nullptr;
    host::GameObject* vornikDeathParticle = nullptr;
    host::GameObject* grayDeathParticle = nullptr;
    host::GameObject* glassDeathParticle = nullptr;
    host::GameObject* purpleDeathParticle = nullptr;
    host::GameObject* whiteDeathParticle = nullptr;
    host::GameObject* dirtDeathParticle = nullptr;
    host::GameObject* rainbowDeathParticle = nullptr;
    host::GameObject* appleDeathParticle = nullptr;
    host::GameObject* envoyFork = nullptr;         // a fork left at the death spot (a model, removes itself later)
    host::GameObject* moveParticle = nullptr;      // one small trail puff (2 particles, gone within 0.5 s): born
                                                   // 3 under the pivot it pops up behind the avatar; 30 at the
                                                   // pivot make a take-off's or landing's ring of dust
    host::GameObject* whitemoveParticle = nullptr;
    host::GameObject* purplemoveParticle = nullptr;
    host::GameObject* dirtmoveParticle = nullptr;
    host::GameObject* coinModel = nullptr;         // the coin's look (the caller adds the trigger and the class):
                                                   // a gold disc of radius 0.72 on its edge, spinning, centred
    host::GameObject* snow = nullptr;              // looping snow around the camera holder (a child of it)
    host::GameObject* coinGetParticle = nullptr;   // a shower of coins for a granted reward
};
Effects BuildEffects(host::TemplateLibrary& lib);

// Backdrop pieces of the run scene (looks only): a background plane (1400 x 1000, upright in the xy plane
// facing -z, a sky gradient, unlit), a far ground (900 x 900 of rolling hills from y 0 up to about 34), a cloud
// layer (16 clouds over 260 x 260 around its origin) and the horizon (a 1400 wide ribbon of snow-capped
// mountains along x, 45 to 95 tall, from y 0). The camera's fog blends whatever lies past its end into the
// background colour.
struct Backdrop {
    host::GameObject* bgPlane = nullptr;
    host::GameObject* bgGround = nullptr;
    host::GameObject* cloud = nullptr;
    host::GameObject* horizon = nullptr;
};
Backdrop BuildBackdrop(host::TemplateLibrary& lib);

// A root object "avatarShadow": a soft blob on the block top under the "Player", shrinking and fading as it
// jumps, hidden over a gap.
host::GameObject* AddContactShadow(host::Runtime& rt);

// A root object "roadside" that frames the live track with its worlds' scenery (roadside.hpp).
host::GameObject* AddRoadside(host::Runtime& rt);

}  // namespace content::art
