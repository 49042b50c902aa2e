// The avatar's contact shadow: a soft dark blob laid flat on the block top under the avatar (the object
// tagged "Player"), smaller and fainter the higher it jumps so a jump's height can be read, gone over a gap.
// A look only: it asks no physics, it reads the solid box colliders of the live scene.
#pragma once
#include "host/behaviour.hpp"
#include "host/math.hpp"

namespace content::art {

class ContactShadow : public host::Behaviour {
public:
    float lift = 0.05f;     // above the surface, so it never fights the top face
    float fadeHeight = 7;   // height above the ground at which the blob is smallest and faintest
    float footDepth = 1;    // the avatar's lowest point below its origin
    void Update() override;

    // The highest top face of a solid box whose footprint holds `point` (x, z) and that is not above it.
    static bool GroundBelow(const host::Runtime& rt, host::Vec3 point, float& top);
};

}  // namespace content::art
