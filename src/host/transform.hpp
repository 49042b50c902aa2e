// Transform: an object's place in its parent (position, rotation, scale) and its children.
// World values are derived from the parent chain on demand; hierarchies here are shallow.
#pragma once
#include <string_view>
#include <vector>

#include "host/math.hpp"

namespace host {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    // Local values, relative to the parent.
    const Vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
    const Quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Euler(e)); }

    // World values.
    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Euler(e)); }
    Vec3 lossyScale() const;
    Mat4 localToWorldMatrix() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;

    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }

    // Hierarchy. SetParent keeps the world placement unless told otherwise.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<std::size_t>(i)); }
    // A direct child by name (or a path "a/b"), active or not.
    Transform* Find(std::string_view name) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
};

}  // namespace host
