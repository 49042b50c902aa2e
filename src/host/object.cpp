// GameObject bookkeeping: names, tags, activation and component attachment, kept in step with the Runtime.
#include "host/object.hpp"

#include <unordered_map>

#include "host/runtime.hpp"

namespace host {

namespace detail {
// The copy map of the deep copy that is running (source object -> copy), if any.
std::unordered_map<const GameObject*, GameObject*>* g_cloneMap = nullptr;

GameObject* RemapForClone(GameObject* source) {
    // Outside a deep copy references stay as they are; during one, a reference to a copied object
    // moves to its copy, and one to an object not in the map keeps pointing at the source.
    if (!g_cloneMap) return source;
    auto it = g_cloneMap->find(source);
    return it == g_cloneMap->end() ? source : it->second;
}
}  // namespace detail

GameObject::GameObject(std::string name)
    : name_(std::move(name)), transform_(this), live_(std::make_shared<detail::Liveness>()) {
    live_->object = this;
}

// Holders of the shared Liveness can outlast the object; they then read null instead of a dangling
// pointer.
GameObject::~GameObject() { live_->object = nullptr; }

void GameObject::SetName(std::string name) {
    if (name == name_) return;
    std::string old = std::move(name_);
    name_ = std::move(name);
    if (isLive()) runtime_->OnRenamed(this, old);
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (isLive()) runtime_->OnRetagged(this, old);
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    Transform* p = transform_.parent();
    RefreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    // Activating a child under an inactive parent gives true && false = false, the same as before,
    // so nothing is notified; the child turns active later, when the parent's own change recurses
    // down to it.
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (isLive()) runtime_->OnActiveChanged(this, now);
        for (auto& c : components_) c->OnActiveChanged(now);
    }
    for (Transform* child : transform_.children()) child->gameObject()->RefreshActive(activeInHierarchy_);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, Component::CloneFn fn) {
    c->owner_ = this;
    // Taken before the push, so it equals the component's position in components_.
    c->index_ = static_cast<int>(components_.size());
    c->clone_ = fn;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (isLive()) runtime_->OnComponentAdded(this, raw);
}

}  // namespace host
