// clawBgmManager: the prize room's own music. At its start it pauses the main music and plays bgmClaw; in the
// first frame in which "price" is no longer the active scene it removes itself, which ends that music. The main
// music stays paused until a menu button resumes it.
#pragma once
#include "audio/bgm_manager.hpp"
#include "host/audio/audio_source.hpp"
#include "host/behaviour.hpp"

namespace game {

class clawBgmManager : public host::Behaviour {
public:
    static inline host::Ref<host::GameObject> instance;
    host::Ref<host::AudioSource> AS;
    host::AudioClip bgmClaw;
    host::Ref<game::bgmManager> bgmManager;

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace game
