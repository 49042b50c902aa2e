// Step-to-step diff of touching pairs; see contact_tracker.hpp.
#include "host/physics/contact_tracker.hpp"

#include <algorithm>

namespace host::physics {

// Collects the touching points of one step, reduces them to one entry per pair and compares that
// list with the previous step's to produce events. AddSolid and AddTrigger only append to
// pending_; Finish sorts, merges and diffs it, then keeps it as previous_ for the next call. Both
// lists must be sorted by key, which lets one linear walk tell ended, new and continuing pairs
// apart.
void ContactTracker::AddSolid(BodyId a, int shapeA, BodyId b, int shapeB, glm::vec3 point, glm::vec3 normal,
                              float distance) {
    if (std::tie(b, shapeB) < std::tie(a, shapeA)) {
        std::swap(a, b);
        std::swap(shapeA, shapeB);
        // The normal sits on b and points to a, so swapping the couples has to flip it. Slot 5
        // against slot 2 is stored with slot 2 as a.
        normal = -normal;
    }
    pending_.push_back({.key = {a, shapeA, b, shapeB}, .trigger = false, .point = point, .normal = normal,
                        .distance = distance});
}

void ContactTracker::AddTrigger(BodyId trigger, int triggerShape, BodyId other, int otherShape, glm::vec3 point,
                                glm::vec3 normal, float distance) {
    // Not reordered: a must stay the trigger shape.
    pending_.push_back({.key = {trigger, triggerShape, other, otherShape}, .trigger = true, .point = point,
                        .normal = normal, .distance = distance});
}

void ContactTracker::Finish(std::vector<ContactEvent>& out) {
    out.clear();
    // Sort by key, deepest point first, then keep the first of each key.
    std::sort(pending_.begin(), pending_.end(), [](const TouchingPair& l, const TouchingPair& r) {
        // Distances are zero or negative, so ascending order puts -0.03 ahead of -0.01 and unique
        // keeps the deeper point.
        if (l.key != r.key) return l.key < r.key;
        return l.distance < r.distance;
    });
    pending_.erase(std::unique(pending_.begin(), pending_.end(),
                               [](const TouchingPair& l, const TouchingPair& r) { return l.key == r.key; }),
                   pending_.end());

    auto event = [](ContactEvent::Kind kind, const TouchingPair& p) {
        return ContactEvent{.kind = kind, .a = p.key.a, .shapeA = p.key.shapeA, .b = p.key.b,
                            .shapeB = p.key.shapeB, .point = p.point, .normal = p.normal};
    };
    // Walk both sorted lists once; ends go straight to `out`, new pairs are flagged for the begin group.
    fresh_.assign(pending_.size(), 0);
    std::size_t i = 0, j = 0;
    while (i < previous_.size() || j < pending_.size()) {
        // With previous {A, C} and pending {B, C}, A ends, B is flagged fresh and C advances both
        // indices. The size tests come first so that neither list is read past its end.
        if (j == pending_.size() || (i < previous_.size() && previous_[i].key < pending_[j].key)) {
            const TouchingPair& gone = previous_[i++];
            out.push_back(event(gone.trigger ? ContactEvent::TriggerExit : ContactEvent::End, gone));
        } else if (i == previous_.size() || pending_[j].key < previous_[i].key) {
            fresh_[j++] = 1;
        } else {
            ++i;
            ++j;
        }
    }
    for (std::size_t k = 0; k < pending_.size(); ++k) {
        if (fresh_[k]) out.push_back(event(pending_[k].trigger ? ContactEvent::TriggerEnter : ContactEvent::Begin, pending_[k]));
    }
    for (std::size_t k = 0; k < pending_.size(); ++k) {
        if (!fresh_[k] && !pending_[k].trigger) out.push_back(event(ContactEvent::Stay, pending_[k]));
    }
    // The merged, sorted list becomes the baseline for the next step's diff.
    std::swap(previous_, pending_);
    pending_.clear();
}

}  // namespace host::physics
