// unlockscene: the unlock scene's one class; at scene start it pauses the background music while a pending
// skin is presented.
#pragma once
#include "host/behaviour.hpp"
#include "host/object.hpp"

namespace game {

class bgmManager;

class unlockscene : public host::Behaviour {
public:
    host::Ref<game::bgmManager> bgmManager;

    void Start() override;
};

}  // namespace game
