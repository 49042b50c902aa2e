// bgmManager: plays the main background music on its own looping audio source and lets other classes pause,
// resume, mute and unmute it. Lives on the persistent object "bgmManager"; one instance only.
#pragma once
#include "host/audio/audio_source.hpp"
#include "host/behaviour.hpp"

namespace game {

class bgmManager : public host::Behaviour {
public:
    host::Ref<host::AudioSource> AS;
    static inline host::Ref<host::GameObject> instance;
    host::AudioClip bgmMain;

    void Awake() override;
    void Start() override;
    void PauseBgm();    // only while music is not muted
    void UnpauseBgm();  // only while music is not muted
    void Mute();        // whatever the flag
    void Unmute();      // whatever the flag
};

}  // namespace game
