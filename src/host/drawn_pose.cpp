// Pose history around the fixed step and the drawn placement it gives (see drawn_pose.hpp).
#include "host/drawn_pose.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace host {

void PoseHistory::BeforeStep(const GameObject& o) {
    // An object's first step creates its entry here; later steps overwrite the start pose, so a
    // change made between steps becomes part of the new start.
    Entry& e = poses_[&o];
    e.fromPosition = o.transform().localPosition();
    e.fromRotation = o.transform().localRotation();
}

void PoseHistory::AfterStep(const GameObject& o) {
    auto it = poses_.find(&o);
    if (it == poses_.end()) return;  // created during the step: drawn where it is
    Entry& e = it->second;
    e.toPosition = o.transform().localPosition();
    e.toRotation = o.transform().localRotation();
    // Exact comparison: an object the step left alone keeps moved false, and DrawnLocal returns
    // its current pose without blending.
    e.moved = e.toPosition != e.fromPosition || e.toRotation != e.fromRotation;
}

void PoseHistory::DrawnLocal(const GameObject& o, float fraction, Vec3& position, Quat& rotation) const {
    const Transform& t = o.transform();
    position = t.localPosition();
    rotation = t.localRotation();
    auto it = poses_.find(&o);
    if (it == poses_.end() || !it->second.moved) return;
    const Entry& e = it->second;
    if (position != e.toPosition || rotation != e.toRotation) return;  // moved since the step: as it is
    const float k = Clamp01(fraction);
    // A step from x = 2 to x = 4 drawn at fraction 0.25 gives 2 + 2 * 0.25 = 2.5.
    position = e.fromPosition + (e.toPosition - e.fromPosition) * k;
    rotation = glm::slerp(e.fromRotation, e.toRotation, k);
}

Mat4 PoseHistory::DrawnLocalMatrix(const GameObject& o, float fraction) const {
    Vec3 p;
    Quat q;
    DrawnLocal(o, fraction, p, q);
    Mat4 local = glm::translate(Mat4(1), p) * glm::mat4_cast(q) * glm::scale(Mat4(1), o.transform().localScale());
    if (const auto* follower = o.GetComponent<StepFollower>()) {
        // An object following itself would recurse through DrawnPosition without end.
        if (const GameObject* target = follower->target.get(); target && target != &o) {
            // How far the target is drawn from its stepped place, in world space: for the step
            // above, 2.5 - 4 = -1.5.
            const Vec3 offset = DrawnPosition(*target, fraction) - target->transform().position();
            local = glm::translate(Mat4(1), offset) * local;
        }
    }
    return local;
}

Mat4 PoseHistory::DrawnToWorld(const GameObject& o, float fraction) const {
    const Mat4 local = DrawnLocalMatrix(o, fraction);
    const Transform* parent = o.transform().parent();
    // Each parent brings its own blend, so a child at rest still glides along with a moving
    // parent.
    return parent ? DrawnToWorld(*parent->gameObject(), fraction) * local : local;
}

Vec3 PoseHistory::DrawnPosition(const GameObject& o, float fraction) const {
    return Vec3(DrawnToWorld(o, fraction)[3]);
}

}  // namespace host
