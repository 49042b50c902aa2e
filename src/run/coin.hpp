// coin: the coin a landing drops at the avatar. The avatar touches it at once: it plays its sound, flies off up
// and to the side while shrinking, adds one coin to the profile 0.4 s after the touch and is gone 2 s after it.
#pragma once
#include "host/behaviour.hpp"
#include "host/object.hpp"
#include "host/routine.hpp"

namespace host {
class Collider;
}

namespace game {

class GameDataObj;
class soundManager;

class coin : public host::Behaviour {
public:
    host::Ref<host::GameObject> GameDataObj;
    host::Ref<game::GameDataObj> GameDataObjScript;
    bool isGet = false;
    host::Ref<host::GameObject> player;
    host::Ref<game::soundManager> soundManager;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(host::Collider& other) override;
    host::Routine AddCoinNo();
};

}  // namespace game
