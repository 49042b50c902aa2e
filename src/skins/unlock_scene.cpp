// unlockscene: finds "bgmManager" and pauses the music (the player does nothing while music is muted).
#include "skins/unlock_scene.hpp"

#include "audio/bgm_manager.hpp"
#include "host/api.hpp"

namespace game {

void unlockscene::Start() {
    bgmManager = host::FindComponent<game::bgmManager>("bgmManager");
    game::bgmManager* music = bgmManager.get();
    if (!music) {
        host::LogErrorLine("unlockscene: no \"bgmManager\"");
        return;
    }
    music->PauseBgm();
}

}  // namespace game
