// Transform maths: world placement from the parent chain, re-parenting that keeps the world placement.
#include "host/transform.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "host/object.hpp"
#include "host/runtime.hpp"

namespace host {

// Stores only local values and works out world ones by recursing up the parent chain, so a moved
// parent needs no update of its children. The setters go the other way, turning a world value into
// a local one through the parent's inverse. SetParent relies on both: it reads the world placement
// under the old parent, relinks the two child lists, then writes the placement back under the new
// one.
Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    return glm::normalize(parent_->rotation() * localRotation_);
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return parent_->lossyScale() * localScale_;
}

// A point is scaled first, then rotated, then moved, and after that goes through the parent's
// matrix.
Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(world, 1));
}

void Transform::SetPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

void Transform::SetRotation(const Quat& q) {
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // Read before the links change, since all three depend on the current parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    Runtime* rt = owner_->runtime();
    bool wasRoot = parent_ == nullptr;
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // The local scale is the world scale divided by the parent's, per axis: 6 under a parent
        // of 2 becomes 3. A parent axis of 0 can't be divided by, so the world value is kept.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                           ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    }
    if (rt && owner_->isLive()) rt->OnReparented(owner_, wasRoot);
    // The new parent may be inactive where the old one was not; a root counts as having an active
    // parent.
    owner_->RefreshActive(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::Find(std::string_view name) const {
    auto slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_->name() == head) {
            if (slash == std::string_view::npos) return c;
            // Siblings may share a name: if the first "a" has no "b" under it, the search for
            // "a/b" goes on to the next "a".
            if (Transform* t = c->Find(name.substr(slash + 1))) return t;
        }
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Counts the transform itself as its own child, and gives false for null.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace host
