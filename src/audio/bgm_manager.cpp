// The main music player. A game launched with music muted starts silent; Unmute then starts the music.
#include "audio/bgm_manager.hpp"

#include "profile/game_data_obj.hpp"

namespace game {

void bgmManager::Awake() {
    host::Runtime* rt = gameObject()->runtime();
    rt->DontDestroyOnLoad(gameObject());
    if (instance) {
        rt->Destroy(gameObject());
        return;
    }
    instance = gameObject();
}

void bgmManager::Start() {
    AS = gameObject()->GetComponent<host::AudioSource>();
    host::AudioSource* source = AS.get();
    if (!source) return;
    source->clip = bgmMain;
    if (GameDataObj::isMuteMusic == 0) source->Play();
}

void bgmManager::PauseBgm() {
    if (GameDataObj::isMuteMusic == 0) Mute();
}

void bgmManager::UnpauseBgm() {
    if (GameDataObj::isMuteMusic == 0) Unmute();
}

void bgmManager::Mute() {
    if (host::AudioSource* source = AS.get()) source->Pause();
}

void bgmManager::Unmute() {
    if (host::AudioSource* source = AS.get()) source->Play();
}

}  // namespace game
