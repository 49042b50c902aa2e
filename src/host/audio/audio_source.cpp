// The audio bridge: AudioSource components over the backend seam, with a record of what was played.
#include "host/audio/audio_source.hpp"

#include <deque>
#include <iterator>

#include <algorithm>
#include <unordered_map>

#include "host/audio/backend.hpp"
#include "host/audio/null_backend.hpp"
#include "host/log.hpp"

namespace host {

namespace {
AudioSystem* g_audio = nullptr;
}

struct AudioSystem::Impl {
    Runtime& runtime;
    std::unique_ptr<audio::Backend> backend;
    // Points into backend, which owns the object; set only when running silent, so it doubles as
    // the flag for that.
    audio::NullBackend* null = nullptr;
    std::unordered_map<const audio::Clip*, std::pair<AudioClip, audio::ClipId>> clips;
    std::deque<Played> played;  // the latest kPlayedWindow plays
    explicit Impl(Runtime& rt) : runtime(rt) {}

    // Registers a clip on first use, keyed by its address. An id of 0 is remembered too, so a clip
    // the backend refused is not tried again.
    audio::ClipId Id(const AudioClip& c) {
        auto it = clips.find(c.get());
        if (it != clips.end()) return it->second.second;
        audio::ClipId id = backend->Register(*c);
        clips.emplace(c.get(), std::make_pair(c, id));
        return id;
    }
};

AudioSystem::AudioSystem(Runtime& runtime, bool useDevice) : impl_(std::make_unique<Impl>(runtime)) {
    if (useDevice) {
        std::string why;
        impl_->backend = audio::MakeSdlMixerBackend(&why);
        if (!impl_->backend) LogLine("No sound: " + why + " (the game runs silent)");
    }
    if (!impl_->backend) {
        auto n = std::make_unique<audio::NullBackend>();
        // Taken before the move below empties n.
        impl_->null = n.get();
        impl_->backend = std::move(n);
    }
    runtime.AddSystem(this);
    g_audio = this;
}

AudioSystem::~AudioSystem() {
    impl_->runtime.RemoveSystem(this);
    // A system made later may have taken over the global; it must not be cleared then.
    if (g_audio == this) g_audio = nullptr;
}

AudioSystem* AudioSystem::Get() { return g_audio; }

bool AudioSystem::silent() const { return impl_->null != nullptr; }

void AudioSystem::LateFrame(float dt) {
    // The silent backend gets its time from the frame step.
    if (impl_->null) impl_->null->Advance(dt);
}

std::vector<AudioSystem::Played> AudioSystem::TakePlayed() {
    std::vector<Played> out(std::make_move_iterator(impl_->played.begin()), std::make_move_iterator(impl_->played.end()));
    // The entries were moved from, so they must go; each play is handed out once.
    impl_->played.clear();
    return out;
}

std::uint64_t AudioSystem::Play(const AudioClip& clip, float volume, bool loop, bool oneShot) {
    if (!clip) return 0;
    // Nobody may be reading the record (a window game, a long headless run): keep only the latest plays.
    if (impl_->played.size() >= kPlayedWindow) impl_->played.pop_front();
    // Recorded before the backend is asked, so a play that yields no voice still counts.
    impl_->played.push_back({clip->name, oneShot});
    audio::ClipId id = impl_->Id(clip);
    return id ? impl_->backend->Play(id, volume, loop) : 0;
}

void AudioSystem::Pause(std::uint64_t v) { impl_->backend->Pause(v); }
void AudioSystem::Resume(std::uint64_t v) { impl_->backend->Resume(v); }
void AudioSystem::Stop(std::uint64_t v) { impl_->backend->Stop(v); }
bool AudioSystem::IsPlaying(std::uint64_t v) const { return impl_->backend->IsPlaying(v); }
bool AudioSystem::IsPaused(std::uint64_t v) const { return impl_->backend->IsPaused(v); }

// ---------------------------------------------------------------- AudioSource

AudioSource::~AudioSource() = default;

void AudioSource::Play() {
    AudioSystem* a = AudioSystem::Get();
    if (!a || !clip) return;
    // Playing the same clip again while it sounds does not restart it. The clip is compared
    // because game code may have changed it since the voice began.
    if (voice_ && voiceClip_ == clip && a->IsPlaying(voice_)) {
        if (a->IsPaused(voice_)) a->Resume(voice_);  // a paused source continues where it was
        return;
    }
    if (voice_) a->Stop(voice_);
    voiceClip_ = clip;
    voice_ = a->Play(clip, volume, loop, false);
}

void AudioSource::Pause() {
    if (AudioSystem* a = AudioSystem::Get(); a && voice_) a->Pause(voice_);
}

void AudioSource::Stop() {
    if (AudioSystem* a = AudioSystem::Get(); a && voice_) a->Stop(voice_);
    // Forgetting the voice makes the next Play start from the beginning, whereas Pause keeps it.
    // One-shots play on.
    voice_ = 0;
}

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
    AudioSystem* a = AudioSystem::Get();
    if (!a || !c) return;
    // Finished one-shots are dropped whenever a new one starts, which keeps the list from growing.
    std::erase_if(oneShots_, [a](std::uint64_t v) { return !a->IsPlaying(v); });
    if (std::uint64_t v = a->Play(c, volume * volumeScale, false, true)) oneShots_.push_back(v);
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = AudioSystem::Get();
    // The system counts a paused voice as playing, which Play relies on to resume it, so pausing
    // is excluded here.
    return a && voice_ && a->IsPlaying(voice_) && !a->IsPaused(voice_);
}

bool AudioSource::isPaused() const {
    AudioSystem* a = AudioSystem::Get();
    return a && voice_ && a->IsPaused(voice_);
}

void AudioSource::OnDetach() {
    AudioSystem* a = AudioSystem::Get();
    if (!a) return;
    if (voice_) a->Stop(voice_);
    for (auto v : oneShots_) a->Stop(v);
    voice_ = 0;
    oneShots_.clear();
}

}  // namespace host
