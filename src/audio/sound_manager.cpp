// The sound effect player.
#include "audio/sound_manager.hpp"

#include "profile/game_data_obj.hpp"

namespace game {

// Plays effects through one persistent object: Awake keeps the first and destroys a copy made
// while `instance` is set, and PlaySound stays silent until Start has found the source.
void soundManager::Awake() {
    host::Runtime* rt = gameObject()->runtime();
    rt->DontDestroyOnLoad(gameObject());
    if (instance) {
        rt->Destroy(gameObject());
        return;
    }
    instance = gameObject();
}

void soundManager::Start() { AS = gameObject()->GetComponent<host::AudioSource>(); }

void soundManager::PlaySound(const host::AudioClip& AC) {
    if (GameDataObj::isMuteSound != 0) return;
    if (host::AudioSource* source = AS.get()) source->PlayOneShot(AC);
}

}  // namespace game
