// The turntable: spins by the same angle per second whatever the physics step, and makes its avatar jump.
#include "run/stand.hpp"

#include "audio/sound_manager.hpp"
#include "host/anim/animator.hpp"
#include "host/api.hpp"

namespace game {

namespace {
host::anim::Animator* AnimatorOf(const host::Ref<host::GameObject>& o) {
    return o ? o->GetComponent<host::anim::Animator>() : nullptr;
}
}  // namespace

void stand::Start() {
    soundManager = host::FindComponent<game::soundManager>("soundManager");
    Initiate();
}

void stand::Initiate() {
    TargetPlayer = host::FindWithTag("Player");
    if (host::anim::Animator* a = AnimatorOf(TargetPlayer)) {
        a->SetTrigger("jump");
        a->SetBool("isStart", true);
    }
    if (soundManager) soundManager->PlaySound(soundManager->jump);
}

void stand::Move() {
    if (host::anim::Animator* a = AnimatorOf(TargetPlayer)) a->SetTrigger("jump");
}

void stand::FixedUpdate() {
    const host::Vec3 e = transform().eulerAngles();
    transform().SetEulerAngles(host::Vec3(e.x, e.y - 60 * host::Time::deltaTime, e.z));
}

}  // namespace game
