// skinbutton: sets the arrow's animator bool "isPressed" on press and release, and plays buttondown on press.
#include "skins/skin_button.hpp"

#include "audio/sound_manager.hpp"
#include "host/anim/animator.hpp"
#include "host/api.hpp"

namespace game {

void skinbutton::Start() {
    soundManager = host::FindComponent<game::soundManager>("soundManager");
    if (!soundManager) host::LogErrorLine("skinbutton: no \"soundManager\"");
}

void skinbutton::SetPressed(bool pressed) {
    if (auto* animator = gameObject()->GetComponent<host::anim::Animator>())
        animator->SetBool("isPressed", pressed);
    else
        host::LogErrorLine("skinbutton: no animator on " + gameObject()->name());
}

void skinbutton::TouchDown() {
    SetPressed(true);
    if (game::soundManager* sounds = soundManager.get()) sounds->PlaySound(sounds->buttondown);
}

void skinbutton::TouchUp() { SetPressed(false); }

}  // namespace game
