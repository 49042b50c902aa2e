// The narrow seam between the game and whatever makes sound: register clips once, then start, pause, resume
// and stop voices on them. There is one backend per process: SDL_mixer when an audio device opens, otherwise
// the NullBackend (null_backend.hpp), which plays nothing but keeps time and records what was asked of it.
#pragma once
#include <memory>
#include <string>

#include "host/audio/clip.hpp"

namespace host::audio {

class Backend {
public:
    virtual ~Backend();

    // Copies the clip into the backend; 0 when the clip is empty or malformed.
    virtual ClipId Register(const Clip& clip) = 0;
    // Starts the clip on a free channel at `volume` (0..1; clamped); 0 when no channel is free or the clip
    // is unknown. A looping voice plays until stopped; any other ends by itself after one pass.
    virtual VoiceId Play(ClipId clip, float volume, bool loop) = 0;
    // Pause keeps the voice's place and its channel; Resume continues from there.
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // True while the voice holds its channel, sounding or paused; false once it ended, was stopped, or the
    // handle is stale or 0.
    virtual bool IsPlaying(VoiceId voice) = 0;
    // True while the voice is paused (and so also IsPlaying).
    virtual bool IsPaused(VoiceId voice) = 0;
    // Scales every voice, now and later (0..1; clamped).
    virtual void SetMasterVolume(float /*volume*/) {}
};

// Number of channels each backend mixes: at most this many voices sound at once.
inline constexpr int kChannels = 32;

// Opens the default audio device through SDL_mixer (44.1 kHz, stereo, S16, 1024-frame chunks, 32 channels).
// Having no usable device is not an error for the game: this returns nullptr and, if `error` is given, says
// why in one line, and the caller falls back to a NullBackend. Also nullptr while another one is alive.
std::unique_ptr<Backend> MakeSdlMixerBackend(std::string* error = nullptr);

}  // namespace host::audio
