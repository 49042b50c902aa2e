// soundManager: plays the game's short sound effects as overlapping one-shots on its own audio source, unless
// sound effects are muted. Lives on the persistent object "soundManager"; one instance only.
#pragma once
#include "host/audio/audio_source.hpp"
#include "host/behaviour.hpp"

namespace game {

class soundManager : public host::Behaviour {
public:
    host::Ref<host::AudioSource> AS;
    static inline host::Ref<host::GameObject> instance;
    host::AudioClip jump, coin, lose, lose2, restart, buttondown, buttonup, opening, unlock, coinmany, cashin, ground,
        clawpick;

    void Awake() override;
    void Start() override;
    // Plays AC once; the mute flag is read on every call.
    void PlaySound(const host::AudioClip& AC);
};

}  // namespace game
