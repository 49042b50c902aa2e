// The run's template set, built once into the template library and kept on a registry template root so that
// every load of scene "01" finds the same templates.
#pragma once
#include <array>

#include "content/art/art.hpp"
#include "host/object.hpp"
#include "host/runtime.hpp"

namespace content::run {

inline constexpr int kLevels = 5;
inline constexpr int kGroundPerLevel = 15;
inline constexpr int kDecorationsPerLevel = 6;
inline constexpr int kSkins = 22;

// Geometry shared by the ground templates, the scene and the bot, in piece-root coordinates.
inline constexpr float kSurfaceTop = 3.5f;   // walking surface above the piece's root
inline constexpr float kPieceLength = 10.0f;
inline constexpr float kLaneWidth = 10.0f;
inline constexpr float kGap = 4.0f;          // the jump piece's gap, centred on the piece
inline constexpr float kSawClearance = 1.0f;  // saw trigger's top above the surface, where the blade's top shows

struct RunTemplates {
    std::array<host::GameObject*, kLevels * kGroundPerLevel> ground{};
    std::array<host::GameObject*, kLevels * kDecorationsPerLevel> decorations{};
    std::array<host::GameObject*, kSkins> skins{};
    art::Effects effects;
    host::GameObject* coin = nullptr;
    art::Backdrop backdrop;
};

// The template set of this library, built on first use.
const RunTemplates& Templates(host::TemplateLibrary& lib);

// The 15 ground templates of one level, by index of the generator's table.
std::array<host::GameObject*, kGroundPerLevel> BuildGroundTemplates(host::TemplateLibrary& lib, int level);

}  // namespace content::run
