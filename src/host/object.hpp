// The scene object model: GameObject (name, tag, active flag, Transform, components), Component, and Ref<T>,
// the handle that reads as empty once its object is removed and that deep copies remap into the copy.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/transform.hpp"

namespace host {

class GameObject;
class Runtime;
class Component;

namespace detail {
// Shared with every Ref to an object; cleared when the object is removed.
struct Liveness {
    GameObject* object = nullptr;
};
GameObject* RemapForClone(GameObject* source);  // the copy of `source` while a deep copy runs, else source
}  // namespace detail

// Base of everything attached to a GameObject. Copying a component copies its fields (Refs into the copied tree
// are remapped); the host's own bookkeeping is never copied.
class Component {
public:
    Component() = default;
    Component(const Component&) : owner_(nullptr) {}
    Component& operator=(const Component&) { return *this; }
    virtual ~Component() = default;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;

    // Host-internal hooks (the physics, audio and render bridges use them).
    virtual void OnAttach() {}                 // the owner entered the live scene
    virtual void OnDetach() {}                 // the owner is being removed
    virtual void OnActiveChanged(bool /*activeInHierarchy*/) {}

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* owner_ = nullptr;
    int index_ = -1;  // position in the owner's component list
    using CloneFn = std::unique_ptr<Component> (*)(const Component&);
    CloneFn clone_ = nullptr;
};

// A handle to a GameObject or to one of its components. It never dangles: once the object is removed it reads
// as empty. While a deep copy runs, a copied Ref that points into the copied tree points into the copy.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);
    Ref(const Ref& other) { CopyFrom(other); }
    Ref& operator=(const Ref& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }
    Ref(Ref&&) noexcept = default;
    Ref& operator=(Ref&&) noexcept = default;

    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class U> friend class Ref;
    void CopyFrom(const Ref& other);
    std::shared_ptr<detail::Liveness> live_;
    int index_ = -1;  // component index for component refs
};

// A scene object. Created through the Runtime (in a scene) or a template library (outside every scene).
class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // True while the object belongs to the live scene (not a template, not removed or being removed).
    bool isLive() const { return runtime_ != nullptr && !destroyed_; }
    bool isTemplate() const { return runtime_ == nullptr; }
    bool destroyed() const { return destroyed_; }
    std::uint64_t serial() const { return serial_; }
    Runtime* runtime() const { return runtime_; }
    const std::shared_ptr<detail::Liveness>& liveness() const { return live_; }

private:
    friend class Runtime;
    friend class Transform;
    void AttachComponent(std::unique_ptr<Component> c, Component::CloneFn fn);
    void RefreshActive(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    bool timedDestroy_ = false;
    std::uint64_t serial_ = 0;
    Runtime* runtime_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<detail::Liveness> live_;
};

// ---- implementation of the templates ----

inline Transform& Component::transform() const { return owner_->transform(); }

template <class T>
Ref<T>::Ref(T* target) {
    if (!target) return;
    if constexpr (std::is_same_v<T, GameObject>) {
        live_ = target->liveness();
    } else {
        static_assert(std::is_base_of_v<Component, T>, "Ref<T> holds a GameObject or a Component");
        const Component* c = target;
        if (!c->gameObject()) return;
        live_ = c->gameObject()->liveness();
        // The component's index is found from the owner's list.
        const auto& list = c->gameObject()->components();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == c) index_ = static_cast<int>(i);
    }
}

template <class T>
void Ref<T>::CopyFrom(const Ref& other) {
    index_ = other.index_;
    live_ = other.live_;
    if (live_ && live_->object) {
        GameObject* mapped = detail::RemapForClone(live_->object);
        if (mapped != live_->object) live_ = mapped->liveness();
    }
}

template <class T>
T* Ref<T>::get() const {
    if (!live_ || !live_->object) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return live_->object;
    } else {
        const auto& list = live_->object->components();
        if (index_ < 0 || index_ >= static_cast<int>(list.size())) return nullptr;
        return dynamic_cast<T*>(list[index_].get());
    }
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c), [](const Component& src) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(src));
    });
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : transform_.children())
        child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace host
