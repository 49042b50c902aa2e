// Builds the persistent objects of the first scene and the prize room's music player.
#include "content/persistent.hpp"

#include <string_view>

#include "audio/bgm_manager.hpp"
#include "audio/claw_bgm_manager.hpp"
#include "audio/sound_manager.hpp"
#include "content/sounds/sounds.hpp"
#include "host/log.hpp"
#include "profile/game_data_obj.hpp"

namespace content {
namespace {

// Creates game objects in the runtime and fills their managers' clip fields from clips that are
// synthesized on first use and then shared. Effects reach their fields by name, through a table
// that pairs each clip name with a pointer to a soundManager member, so the order of the clips in
// the bank does not matter here. Building the objects again therefore costs new objects and
// components, not new synthesis.
struct EffectSlot {
    std::string_view name;
    host::AudioClip game::soundManager::*field;
};

constexpr EffectSlot kEffectSlots[] = {
    {"jump", &game::soundManager::jump},
    {"coin", &game::soundManager::coin},
    {"lose", &game::soundManager::lose},
    {"lose2", &game::soundManager::lose2},
    {"restart", &game::soundManager::restart},
    {"buttondown", &game::soundManager::buttondown},
    {"buttonup", &game::soundManager::buttonup},
    {"opening", &game::soundManager::opening},
    {"unlock", &game::soundManager::unlock},
    {"coinmany", &game::soundManager::coinmany},
    {"cashin", &game::soundManager::cashin},
    {"ground", &game::soundManager::ground},
    {"clawpick", &game::soundManager::clawpick},
};

// Both callers add this source before the manager component, so it is already on the object when
// the manager arrives.
host::AudioSource* AddMusicSource(host::GameObject* o) {
    auto* source = o->AddComponent<host::AudioSource>();
    source->loop = true;
    source->volume = kMusicVolume;
    return source;
}

}  // namespace

const SoundBank& Sounds() {
    // The static runs its initializer once, on the first call, even if several threads arrive
    // together; if synthesis throws, the next call tries again.
    static const SoundBank bank = [] {
        SoundBank b;
        for (auto& clip : MakeEffectClips()) b.effects.push_back(std::make_shared<const host::audio::Clip>(std::move(clip)));
        b.bgmMain = std::make_shared<const host::audio::Clip>(MakeMainTune());
        return b;
    }();
    return bank;
}

const host::AudioClip& ClawMusic() {
    static const host::AudioClip clip = std::make_shared<const host::audio::Clip>(MakeClawTune());
    return clip;
}

void BuildPersistentObjects(host::Runtime& rt) {
    const SoundBank& sounds = Sounds();

    rt.NewObject("GameDataObj")->AddComponent<game::GameDataObj>();

    host::GameObject* effects = rt.NewObject("soundManager");
    effects->AddComponent<host::AudioSource>();
    auto* player = effects->AddComponent<game::soundManager>();
    for (const EffectSlot& slot : kEffectSlots) {
        // The scan does not stop at a match, so of two clips with the same name the later one
        // wins.
        for (const host::AudioClip& clip : sounds.effects)
            if (clip && clip->name == slot.name) player->*slot.field = clip;
        // A field left empty is only logged, and the remaining slots and the music player are
        // still built.
        if (!(player->*slot.field)) host::LogErrorLine("soundManager: no clip named " + std::string(slot.name));
    }

    host::GameObject* music = rt.NewObject("bgmManager");
    AddMusicSource(music);
    music->AddComponent<game::bgmManager>()->bgmMain = sounds.bgmMain;
}

host::GameObject* BuildClawBgmManager(host::Runtime& rt) {
    host::GameObject* o = rt.NewObject("clawBgmManager");
    AddMusicSource(o);
    o->AddComponent<game::clawBgmManager>()->bgmClaw = ClawMusic();
    return o;
}

}  // namespace content
