// Audio components: an AudioSource holds a clip it plays and pauses (keeping its place), and plays one-shots of
// other clips on free channels. Removing its object stops its sound. The AudioSystem owns the backend (SDL_mixer,
// or the recording null backend when no device opens) and records what was played for tests and the driver.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/audio/clip.hpp"
#include "host/object.hpp"
#include "host/runtime.hpp"

namespace host {

using AudioClip = std::shared_ptr<const audio::Clip>;

class AudioSystem;

class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o) : Component(o), clip(o.clip), volume(o.volume), loop(o.loop) {}
    ~AudioSource() override;

    AudioClip clip;
    float volume = 1;
    bool loop = false;

    // Plays `clip` from its start, or continues it when paused.
    void Play();
    void Pause();
    void UnPause() { Play(); }
    void Stop();
    void PlayOneShot(const AudioClip& c, float volumeScale = 1);
    bool isPlaying() const;  // sounding (not paused, not ended)
    bool isPaused() const;

    void OnDetach() override;

private:
    friend class AudioSystem;
    std::uint64_t voice_ = 0;
    AudioClip voiceClip_;
    std::vector<std::uint64_t> oneShots_;
};

class AudioSystem : public System {
public:
    struct Played {
        std::string clip;
        bool oneShot;
    };
    // `useDevice`: try SDL_mixer first (falls back to silence with one log line).
    AudioSystem(Runtime& runtime, bool useDevice);
    ~AudioSystem() override;
    static AudioSystem* Get();  // the live one, if any

    void LateFrame(float dt) override;
    static constexpr std::size_t kPlayedWindow = 1024;
    std::vector<Played> TakePlayed();  // what was played since the last call (at most the latest kPlayedWindow)
    bool silent() const;               // no device: the null backend

    // Used by AudioSource.
    std::uint64_t Play(const AudioClip& clip, float volume, bool loop, bool oneShot);
    void Pause(std::uint64_t voice);
    void Resume(std::uint64_t voice);
    void Stop(std::uint64_t voice);
    bool IsPlaying(std::uint64_t voice) const;
    bool IsPaused(std::uint64_t voice) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
