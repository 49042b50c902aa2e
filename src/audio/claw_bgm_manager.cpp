// The prize room music player.
#include "audio/claw_bgm_manager.hpp"

#include "host/api.hpp"
#include "profile/game_data_obj.hpp"

namespace game {

// Keeps one persistent object for the room's music: Awake destroys a copy made while `instance` is
// set, Start takes over from the main player, and Update ends it outside "price".
void clawBgmManager::Awake() {
    host::Runtime* rt = gameObject()->runtime();
    rt->DontDestroyOnLoad(gameObject());
    if (instance) {
        rt->Destroy(gameObject());
        return;
    }
    instance = gameObject();
}

void clawBgmManager::Start() {
    if (host::GameObject* main = host::Find("bgmManager")) bgmManager = main->GetComponent<game::bgmManager>();
    AS = gameObject()->GetComponent<host::AudioSource>();
    // With music muted, the main player is left alone and no clip is assigned.
    if (GameDataObj::isMuteMusic != 0) return;
    if (game::bgmManager* main = bgmManager.get()) main->PauseBgm();
    if (host::AudioSource* source = AS.get()) {
        source->clip = bgmClaw;
        source->Play();
    }
}

void clawBgmManager::Update() {
    if (host::ActiveSceneName() != "price") host::Destroy(gameObject());
}

}  // namespace game
