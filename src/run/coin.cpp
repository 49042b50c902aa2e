// The coin: picked up at once by the avatar, counted 0.4 s later, flying away and shrinking until it is removed.
#include "run/coin.hpp"

#include "audio/sound_manager.hpp"
#include "host/api.hpp"
#include "host/physics/rigidbody.hpp"
#include "profile/game_data_obj.hpp"

namespace game {

using host::Vec3;

void coin::Start() {
    soundManager = host::FindComponent<game::soundManager>("soundManager");
    GameDataObj = host::Find("GameDataObj");
    GameDataObjScript = GameDataObj ? GameDataObj->GetComponent<game::GameDataObj>() : nullptr;
    // Looked up once; if no avatar is found, a touched coin only shrinks in place.
    player = host::FindWithTag("Player");
}

void coin::OnTriggerEnter(host::Collider& other) {
    if (!other.gameObject() || !other.gameObject()->CompareTag("Player")) return;
    isGet = true;
    if (soundManager) soundManager->PlaySound(soundManager->coin);
    StartRoutine(AddCoinNo());
}

host::Routine coin::AddCoinNo() {
    // The touch sets isGet and plays the sound at once, while the profile's count changes only
    // after this wait.
    co_await host::Wait{0.4f};
    if (game::GameDataObj* keeper = GameDataObjScript.get()) keeper->coinNo = host::WrapAdd(keeper->coinNo, 1);
}

void coin::FixedUpdate() {
    if (!isGet) return;
    // k is the share kept per step. At 0.02 s it is 0.94, so the coin closes 6% of its distance
    // and a scale of 1 goes to 0.94, then about 0.88.
    const float k = 47 * host::Time::deltaTime;
    host::Transform& t = transform();
    if (host::GameObject* avatar = player.get()) {
        const Vec3 a = avatar->transform().position();
        // Taken afresh from the avatar each step, so the coin chases a moving point; its own z is
        // the target z and does not change.
        const Vec3 target(a.x + 50, a.y + 85, t.position().z);
        t.SetPosition(host::Lerp(target, t.position(), k));
    }
    t.SetLocalScale(host::Lerp(Vec3(0), t.localScale(), k));
    // The delay of 2 s outlasts the 0.4 s wait in AddCoinNo, which runs on this coin.
    host::Destroy(gameObject(), 2);
}

}  // namespace game
