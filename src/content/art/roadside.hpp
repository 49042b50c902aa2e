// Roadside scenery: each world's trees, towers, columns or prisms on little islands a few units out from the
// track's edges, below the walking surface, framing the track and never over it. A look only: it watches the
// live ground pieces (their root tags and solid boxes), places its copies as the track is laid, and removes
// them once the avatar is past. It draws nothing from the game's random generator (a hash of the piece's
// position chooses), adds no colliders and keeps few copies alive, sharing one mesh per kind.
#pragma once
#include <cstdint>
#include <vector>

#include "host/behaviour.hpp"
#include "host/math.hpp"
#include "host/object.hpp"

namespace content::art {

class Roadside : public host::Behaviour {
public:
    static constexpr int kMaxAlive = 16;
    static constexpr float kClearance = 1.5f;  // least gap between a copy's footprint and any ground box
    static constexpr float kBehind = 12;       // removed once this far behind the avatar
    static constexpr float kRise = 6;          // copies rise this far into place, like the pieces
    void Update() override;

    // A ground box's footprint on the ground plane (world x and z).
    struct Footprint {
        float minX, maxX, minZ, maxZ;
    };
    // A live copy: where it stands and the radius of its footprint.
    struct Item {
        host::Ref<host::GameObject> object;
        host::Vec3 at;
        float radius;
        float age;
    };
    const std::vector<Item>& items() const { return items_; }

    // The solid boxes of the live ground pieces (roots tagged as track or side pieces).
    static std::vector<Footprint> GroundFootprints(const host::Runtime& rt);
    // The distance from (x, z) to the nearest footprint (0 inside one).
    static float Distance(const std::vector<Footprint>& ground, float x, float z);

private:
    struct Piece {
        const host::GameObject* root;
        float x, z;
        int level;
    };
    void Place(host::Runtime& rt, const Piece& piece, const std::vector<Footprint>& ground);

    std::vector<Item> items_;
    float laidTo_ = -1e9f;  // z of the last track piece whose scenery was chosen
};

// A root object "roadside" carrying the behaviour.
host::GameObject* AddRoadside(host::Runtime& rt);

}  // namespace content::art
