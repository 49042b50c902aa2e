// Looks of the prize room and the capsule scenes: materials, meshes and the effect and prize templates.
#pragma once
#include <array>
#include <memory>

#include "host/runtime.hpp"
#include "host/scene3d.hpp"

namespace content::claw {

// The prize balls' three looks by rarity.
host::MaterialDesc NormalBall();
host::MaterialDesc RareBall();
host::MaterialDesc EpicBall();

// Adds a mesh renderer with a mesh from the art kit to `o`.
host::MeshRenderer* AddLook(host::GameObject* o, std::shared_ptr<const host::render::MeshData> mesh,
                            host::MaterialDesc material = {});

// Templates shared by the capsule scenes, built once per template library.
struct CapsuleTemplates {
    host::GameObject* confetti = nullptr;   // presentParticle: a burst of confetti toward the camera
    host::GameObject* celebrate = nullptr;  // celebrateParticle: sparkles and streamers around the prize
    host::GameObject* coinPrize = nullptr;  // coinPresent: a heap of coins carrying coinpresent
    std::array<host::GameObject*, 22> skins{};  // prize models for the keeper's empty skin slots
};
const CapsuleTemplates& Capsules(host::TemplateLibrary& lib);

}  // namespace content::claw
