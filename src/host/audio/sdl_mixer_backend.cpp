// The real backend: SDL_mixer on the default audio device. Clips are converted once to the device's format
// and kept here; SDL_mixer plays them as chunks over those buffers. Voices are picked on free channels by
// us (not by SDL_mixer) so a voice's volume is set before it starts and handles can carry a generation.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "host/audio/alsa_quiet.hpp"
#include "host/audio/backend.hpp"
#include "host/audio/voice_slots.hpp"

namespace host::audio {
namespace {

constexpr int kRate = 44100;
constexpr int kChunkFrames = 1024;

std::atomic<bool> g_open{false};  // SDL_mixer's channels are process-wide: one backend at a time

float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

class SdlMixerBackend final : public Backend {
public:
    SdlMixerBackend(int rate, Uint16 format, int channels)
        : deviceRate_(rate), deviceFormat_(format), deviceChannels_(channels), slots_(kChannels),
          volumes_(kChannels, 1.0f) {}

    ~SdlMixerBackend() override {
        Mix_HaltChannel(-1);
        for (auto& clip : clips_) {
            if (clip->chunk) Mix_FreeChunk(clip->chunk);  // frees the chunk header only: the buffer is ours
        }
        clips_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_open = false;
    }

    ClipId Register(const Clip& clip) override {
        if (!clip.Valid()) return 0;
        auto entry = std::make_unique<Entry>();
        if (!Convert(clip, entry->pcm) || entry->pcm.empty()) return 0;
        entry->chunk = Mix_QuickLoad_RAW(entry->pcm.data(), static_cast<Uint32>(entry->pcm.size()));
        if (!entry->chunk) return 0;
        clips_.push_back(std::move(entry));
        return static_cast<ClipId>(clips_.size());
    }

    VoiceId Play(ClipId clip, float volume, bool loop) override {
        if (clip == 0 || clip > clips_.size()) return 0;
        for (int channel = 0; channel < slots_.Channels(); ++channel) {
            if (Mix_Playing(channel)) continue;  // paused channels count as playing: they keep their place
            volumes_[static_cast<std::size_t>(channel)] = Clamp01(volume);
            ApplyVolume(channel);
            if (Mix_PlayChannel(channel, clips_[clip - 1]->chunk, loop ? -1 : 0) != channel) return 0;
            return slots_.Claim(channel);
        }
        return 0;
    }

    void Pause(VoiceId voice) override {
        const int channel = slots_.ChannelOf(voice);
        if (channel >= 0 && Mix_Playing(channel) && !Mix_Paused(channel)) Mix_Pause(channel);
    }

    void Resume(VoiceId voice) override {
        const int channel = slots_.ChannelOf(voice);
        if (channel >= 0 && Mix_Playing(channel) && Mix_Paused(channel)) Mix_Resume(channel);
    }

    void Stop(VoiceId voice) override {
        const int channel = slots_.ChannelOf(voice);
        if (channel >= 0) Mix_HaltChannel(channel);
    }

    bool IsPlaying(VoiceId voice) override {
        const int channel = slots_.ChannelOf(voice);
        return channel >= 0 && Mix_Playing(channel) != 0;
    }

    bool IsPaused(VoiceId voice) override {
        const int channel = slots_.ChannelOf(voice);
        return channel >= 0 && Mix_Playing(channel) != 0 && Mix_Paused(channel) != 0;
    }

    void SetMasterVolume(float volume) override {
        master_ = Clamp01(volume);
        for (int channel = 0; channel < slots_.Channels(); ++channel) ApplyVolume(channel);
    }

private:
    struct Entry {
        std::vector<Uint8> pcm;  // in the device's format; must outlive the chunk
        Mix_Chunk* chunk = nullptr;
    };

    void ApplyVolume(int channel) {
        const float v = volumes_[static_cast<std::size_t>(channel)] * master_;
        Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    }

    // Copies the clip's PCM into `out` in the device's sample format, channel count and rate.
    bool Convert(const Clip& clip, std::vector<Uint8>& out) const {
        const std::size_t bytes = clip.samples.size() * sizeof(std::int16_t);
        SDL_AudioCVT cvt;
        const int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate,
                                            deviceFormat_, static_cast<Uint8>(deviceChannels_), deviceRate_);
        if (built < 0) return false;
        if (built == 0) {
            out.resize(bytes);
            std::memcpy(out.data(), clip.samples.data(), bytes);
            return true;
        }
        cvt.len = static_cast<int>(bytes);
        out.assign(bytes * static_cast<std::size_t>(cvt.len_mult), 0);
        std::memcpy(out.data(), clip.samples.data(), bytes);
        cvt.buf = out.data();
        if (SDL_ConvertAudio(&cvt) != 0) return false;
        out.resize(static_cast<std::size_t>(cvt.len_cvt));
        // Chunks are played in whole sample frames.
        const std::size_t frame = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(deviceFormat_) / 8 * deviceChannels_);
        out.resize(out.size() / frame * frame);
        return true;
    }

    int deviceRate_;
    Uint16 deviceFormat_;
    int deviceChannels_;
    VoiceSlots slots_;
    std::vector<float> volumes_;  // per channel, before the master volume
    float master_ = 1.0f;
    std::vector<std::unique_ptr<Entry>> clips_;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlMixerBackend(std::string* error) {
    auto fail = [error](std::string why) -> std::unique_ptr<Backend> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    bool expected = false;
    if (!g_open.compare_exchange_strong(expected, true)) return fail("an SDL_mixer backend is already open");
    QuietAlsaErrors();  // no device: ALSA's lines stay off the terminal; the caller logs one of its own
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        g_open = false;
        return fail(std::string("SDL audio init failed: ") + SDL_GetError());
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        std::string why = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_open = false;
        return fail(std::move(why));
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || rate <= 0 || channels <= 0) {
        std::string why = std::string("audio device has no usable format: ") + Mix_GetError();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_open = false;
        return fail(std::move(why));
    }
    if (Mix_AllocateChannels(kChannels) != kChannels) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_open = false;
        return fail("could not allocate mixer channels");
    }
    // SDL_mixer marks a paused channel with the tick count at the pause, so a pause in SDL's very first
    // millisecond would not take. Step past it.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    return std::make_unique<SdlMixerBackend>(rate, format, channels);
}

}  // namespace host::audio
