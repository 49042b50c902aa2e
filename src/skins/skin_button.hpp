// skinbutton: the press look and press sound of the skin screen's arrow buttons.
#pragma once
#include "host/behaviour.hpp"
#include "host/object.hpp"

namespace game {

class soundManager;

class skinbutton : public host::Behaviour {
public:
    host::Ref<game::soundManager> soundManager;

    void Start() override;
    void TouchDown();  // "isPressed" on and the buttondown sound
    void TouchUp();    // "isPressed" off, silently

private:
    void SetPressed(bool pressed);
};

}  // namespace game
