// What the physics World reports after each Step: contacts and trigger overlaps that began, went on or ended.
#pragma once
#include <glm/vec3.hpp>

#include "host/physics/body.hpp"

namespace host::physics {

// One event of a pair of (body, shape) couples.
//
// Solid pairs (Begin, Stay, End): a and b are ordered so that (a, shapeA) < (b, shapeB).
// Trigger pairs (TriggerEnter, TriggerExit): a/shapeA is always the trigger shape, b/shapeB the other one.
// point: a world point between the two surfaces (the deepest one when the pair touches at several points).
// normal: unit, on b's surface, pointing from b towards a (a is pushed along +normal).
// End and TriggerExit repeat the point and normal of the pair's last touching step.
struct ContactEvent {
    enum Kind { Begin, Stay, End, TriggerEnter, TriggerExit };
    Kind kind = Begin;
    BodyId a;
    int shapeA = 0;
    BodyId b;
    int shapeB = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

}  // namespace host::physics
