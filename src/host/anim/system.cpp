// The animator registry and its once-a-frame pass.
#include "host/anim/system.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "host/anim/animator.hpp"
#include "host/log.hpp"

namespace host::anim {

// Keeps a list of live animators and advances them once per frame. Each animator remembers its
// index in the list, so removal needs no search and leaves a null hole, which keeps the other
// indices valid while LateFrame walks the list. Holes are closed after the pass, and destroying
// the system clears the animators' pointers back to it.
AnimatorSystem::AnimatorSystem(Runtime& runtime) : runtime_(runtime) {
    runtime_.AddSystem(this);
    for (GameObject* o : runtime_.LiveObjects())
        for (const auto& c : o->components())
            if (auto* a = dynamic_cast<Animator*>(c.get())) Register(a);
}

AnimatorSystem::~AnimatorSystem() {
    for (Animator* a : animators_)
        if (a) a->system_ = nullptr;
    runtime_.RemoveSystem(this);
}

void AnimatorSystem::Register(Animator* a) {
    if (a->system_) return;
    a->system_ = this;
    a->systemSlot_ = animators_.size();
    animators_.push_back(a);
}

void AnimatorSystem::Unregister(Animator* a) {
    if (a->system_ != this) return;
    if (a->systemSlot_ < animators_.size() && animators_[a->systemSlot_] == a) {
        animators_[a->systemSlot_] = nullptr;
        ++holes_;
    }
    a->system_ = nullptr;
}

// Keeps the order and renumbers the slots, so it must not run inside the pass.
void AnimatorSystem::Compact() {
    std::erase(animators_, nullptr);
    for (std::size_t i = 0; i < animators_.size(); ++i) animators_[i]->systemSlot_ = i;
    holes_ = 0;
}

void AnimatorSystem::LateFrame(float dt) {
    // A nested call would step animators twice and could compact the list under the outer loop.
    if (running_) return;
    running_ = true;
    // Animators made during the pass (by Awakes that a visibility track set off) start next frame.
    const std::size_t n = animators_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (!a || !a->enabled) continue;
        GameObject* o = a->gameObject();
        if (!o || !o->isLive() || !o->activeInHierarchy()) continue;
        // Caught per animator, so one failure neither stops the others nor leaves running_ set.
        try {
            a->Advance(dt);
        } catch (const std::exception& e) {
            LogErrorLine(std::string("exception in animator: ") + e.what());
        } catch (...) {
            LogErrorLine("exception in animator");
        }
    }
    running_ = false;
    if (holes_ > 0) Compact();
}

}  // namespace host::anim
