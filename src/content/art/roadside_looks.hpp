// The roadside kinds of each world: a low-poly look standing on its own little island, built once and shared
// by every copy. Origins are at the walking surface's height; the island's top is 1 below it.
#pragma once
#include <memory>
#include <vector>

#include "host/render/mesh.hpp"

namespace content::art {

struct RoadsideKind {
    std::shared_ptr<const host::render::MeshData> lit;
    std::shared_ptr<const host::render::MeshData> glow;  // emissive parts (lit windows, lava, light), or none
    float radius;   // of the footprint, island included
    bool far;       // tall: it stands further out, so that it never hides the lane from the camera
    float spin;     // degrees per second about y (floating things), 0 for none
};

// The kinds of level 0..4 (meadow, desert, city, underworld, light world).
const std::vector<RoadsideKind>& RoadsideKinds(int level);

}  // namespace content::art
