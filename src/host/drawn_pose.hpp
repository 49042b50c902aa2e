// Drawn poses: physics steps at 50 Hz while frames come at any rate, so a transform that changes in fixed steps
// (rigid bodies, objects moved in FixedUpdate) is drawn between its last two stepped poses, at the fraction of
// a step that the frame has reached. Game logic keeps reading the stepped poses; only drawing (and the
// driver's report of what is drawn) asks for these. A pose changed outside a step (a teleport in Update) is
// drawn as it is, at once.
#pragma once
#include <unordered_map>

#include "host/math.hpp"
#include "host/object.hpp"

namespace host {

// An object moved every frame onto a stepped object (a camera rig on the avatar): it is drawn with the same
// in-between offset as `target`, so the two never drift apart on screen.
class StepFollower : public Component {
public:
    Ref<GameObject> target;
};

class PoseHistory {
public:
    // Around each fixed step, with every live object.
    void BeforeStep(const GameObject& o);
    void AfterStep(const GameObject& o);
    void Forget(const GameObject* o) { poses_.erase(o); }
    void Clear() { poses_.clear(); }

    // The local placement of `o` drawn at `fraction` (0..1) of the way from its previous step to its last one.
    void DrawnLocal(const GameObject& o, float fraction, Vec3& position, Quat& rotation) const;
    // Its drawn local matrix; a root StepFollower's carries its target's in-between offset.
    Mat4 DrawnLocalMatrix(const GameObject& o, float fraction) const;
    // Its drawn local-to-world matrix, through its parents, and the world position that matrix gives.
    Mat4 DrawnToWorld(const GameObject& o, float fraction) const;
    Vec3 DrawnPosition(const GameObject& o, float fraction) const;

private:
    struct Entry {
        Vec3 fromPosition{0}, toPosition{0};
        Quat fromRotation{1, 0, 0, 0}, toRotation{1, 0, 0, 0};
        bool moved = false;  // the last step changed it
    };
    std::unordered_map<const GameObject*, Entry> poses_;
};

}  // namespace host
