// The first scene's persistent objects as the scene editor sets them up: the profile keeper "GameDataObj", the
// effect player "soundManager" with the thirteen clips and the music player "bgmManager" with bgmMain. Every
// load of the first scene builds them again; the copies remove themselves. The prize room builds its own
// music player with BuildClawBgmManager.
#pragma once
#include <vector>

#include "host/audio/audio_source.hpp"
#include "host/runtime.hpp"

namespace content {

// Music sits below the effects.
inline constexpr float kMusicVolume = 0.45f;

// The game's clips, synthesized once per process and shared by every scene that uses them. The first scene
// needs the effects and the main music; the prize room's music is taken when that room first opens, so the
// start does not wait for it.
struct SoundBank {
    std::vector<host::AudioClip> effects;  // jump, coin, lose, ... clawpick: the soundManager field order
    host::AudioClip bgmMain;
};
const SoundBank& Sounds();
const host::AudioClip& ClawMusic();

void BuildPersistentObjects(host::Runtime& rt);
host::GameObject* BuildClawBgmManager(host::Runtime& rt);

}  // namespace content
