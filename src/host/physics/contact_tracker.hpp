// Turns the touching (body, shape) pairs of each step into Begin/Stay/End and TriggerEnter/TriggerExit
// events by diffing them against the previous step. No physics engine in here: the World feeds it the
// manifold points it found, so the ordering rules can be tested on their own.
#pragma once
#include <compare>
#include <tuple>
#include <vector>

#include "host/physics/contact_event.hpp"

namespace host::physics {

struct ContactKey {
    BodyId a;
    int shapeA = 0;
    BodyId b;
    int shapeB = 0;
    auto operator<=>(const ContactKey&) const = default;
};

struct TouchingPair {
    ContactKey key;
    bool trigger = false;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // on b, towards a
    float distance = 0.0f;               // <= 0; the deepest point of the pair wins
};

class ContactTracker {
public:
    // A touching point between two solid shapes; the pair is stored as (lower couple, higher couple).
    // normal: on b, pointing towards a.
    void AddSolid(BodyId a, int shapeA, BodyId b, int shapeB, glm::vec3 point, glm::vec3 normal, float distance);
    // An overlap point of trigger shape (trigger, triggerShape) with (other, otherShape).
    // normal: on other, pointing towards the trigger.
    void AddTrigger(BodyId trigger, int triggerShape, BodyId other, int otherShape, glm::vec3 point,
                    glm::vec3 normal, float distance);

    // Closes the step: merges the points added since the last call into pairs, diffs them against the
    // previous step's pairs and writes the events to `out` (cleared first): all End/TriggerExit, then all
    // Begin/TriggerEnter, then all Stay, each group sorted by key.
    void Finish(std::vector<ContactEvent>& out);

    // The pairs touching at the last Finish, sorted by key.
    const std::vector<TouchingPair>& Touching() const { return previous_; }

private:
    std::vector<TouchingPair> pending_;
    std::vector<TouchingPair> previous_;
    std::vector<unsigned char> fresh_;  // scratch of Finish: pending_[k] is a new pair
};

}  // namespace host::physics
