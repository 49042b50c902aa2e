// AnimatorSystem: advances the scene's animators once a frame, after routines (the Runtime's LateFrame), in
// the order they were created. Animators join it when their object enters the live scene and leave when it is
// removed; animators already live when the system is made join at once. Only animators that are enabled, on an
// active object, move. Create it after the Runtime and let it go first (declare it after the Runtime).
#pragma once
#include <cstddef>
#include <vector>

#include "host/runtime.hpp"

namespace host::anim {

class Animator;

class AnimatorSystem : public System {
public:
    explicit AnimatorSystem(Runtime& runtime);
    ~AnimatorSystem() override;
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    void LateFrame(float dt) override;

    Runtime& runtime() const { return runtime_; }
    std::size_t animatorCount() const { return animators_.size() - holes_; }

private:
    friend class Animator;
    void Register(Animator* animator);
    void Unregister(Animator* animator);
    void Compact();

    Runtime& runtime_;
    std::vector<Animator*> animators_;  // creation order; removed ones are null until compacted
    std::size_t holes_ = 0;
    bool running_ = false;
};

}  // namespace host::anim
