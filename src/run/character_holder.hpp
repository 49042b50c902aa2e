// characterHolder: creates the avatar from the selected skin's template once the profile is ready (and again
// each time the profile goes from not ready to ready), replacing any object named "Player".
#pragma once
#include "host/behaviour.hpp"
#include "host/object.hpp"

namespace game {

class GameDataObj;

class characterHolder : public host::Behaviour {
public:
    host::Ref<host::GameObject> GameDataObj;
    host::Ref<host::GameObject> cameraHolder;
    host::Ref<game::GameDataObj> GameDataObjScript;
    host::Ref<host::GameObject> Snow;  // template
    bool selected = false;

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace game
