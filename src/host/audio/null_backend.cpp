// The silent backend: clip lengths and a caller-driven clock stand in for a sound device.
#include "host/audio/null_backend.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace host::audio {

// Plays clips on paper only: channels, positions and a clock stand in for sound. Play fills the
// first inactive channel's voice and claims a handle for it; later calls turn that handle back
// into the voice through Find and do nothing when it no longer matches. Time moves only in
// Advance, which shifts unpaused voices and frees the channels of those that ran out, so a
// one-shot holds its channel until Advance or Stop ends it. State changes pass through Record into
// a bounded event queue that TakeEvents empties.
NullBackend::NullBackend(int channels) : slots_(channels), voices_(static_cast<std::size_t>(slots_.Channels())) {}

ClipId NullBackend::Register(const Clip& clip) {
    if (!clip.Valid()) return 0;
    clips_.push_back({.name = clip.name, .seconds = clip.Seconds()});
    // The id is the size after the push, so the first clip gets 1 and 0 stays free for "no clip".
    // Clips are never removed, which keeps ids valid.
    return static_cast<ClipId>(clips_.size());
}

VoiceId NullBackend::Play(ClipId clip, float volume, bool loop) {
    if (clip == 0 || clip > clips_.size()) return 0;
    // A paused voice is still active, so its channel is not handed out.
    const auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.active; });
    if (free == voices_.end()) return 0;
    const int channel = static_cast<int>(free - voices_.begin());
    *free = {.active = true,
             .paused = false,
             .loop = loop,
             .clip = clip,
             .id = slots_.Claim(channel),
             .volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f,
             .position = 0.0};
    Record(Event::Kind::Play, *free, now_);
    return free->id;
}

void NullBackend::Pause(VoiceId voice) {
    if (Voice* v = Find(voice); v && !v->paused) {
        v->paused = true;
        Record(Event::Kind::Pause, *v, now_);
    }
}

void NullBackend::Resume(VoiceId voice) {
    if (Voice* v = Find(voice); v && v->paused) {
        v->paused = false;
        Record(Event::Kind::Resume, *v, now_);
    }
}

void NullBackend::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        Record(Event::Kind::Stop, *v, now_);
        v->active = false;
    }
}

bool NullBackend::IsPlaying(VoiceId voice) { return Find(voice) != nullptr; }

bool NullBackend::IsPaused(VoiceId voice) {
    const Voice* v = Find(voice);
    return v && v->paused;
}

void NullBackend::SetMasterVolume(float volume) {
    // A non-finite value keeps the old master here, whereas Play turns a non-finite voice volume
    // into 0.
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : master_;
}

void NullBackend::Advance(double seconds) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    // Voices that run out inside this step finish in time order, so events stay sorted.
    std::vector<std::pair<double, Voice*>> ending;
    for (Voice& v : voices_) {
        if (!v.active || v.paused) continue;
        const double length = clips_[v.clip - 1].seconds;
        v.position += seconds;
        if (v.loop) {
            v.position = std::fmod(v.position, length);
        } else if (v.position >= length) {
            // The overshoot is taken off the end of the step: from 10.0 s, a 0.5 s step that
            // brings a 1.0 s clip to position 1.2 ends it at 10.3 s.
            ending.emplace_back(now_ + seconds - (v.position - length), &v);
        }
    }
    std::stable_sort(ending.begin(), ending.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [time, v] : ending) {
        v->position = clips_[v->clip - 1].seconds;
        Record(Event::Kind::End, *v, time);
        v->active = false;
    }
    // The clock moves last because the end times above are worked out from its old value.
    now_ += seconds;
}

double NullBackend::Position(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->position : 0.0;
}

int NullBackend::ActiveVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

std::vector<NullBackend::Event> NullBackend::TakeEvents() {
    std::vector<Event> out(std::make_move_iterator(events_.begin()), std::make_move_iterator(events_.end()));
    events_.clear();
    return out;
}

NullBackend::Voice* NullBackend::Find(VoiceId voice) {
    return const_cast<Voice*>(static_cast<const NullBackend*>(this)->Find(voice));
}

const NullBackend::Voice* NullBackend::Find(VoiceId voice) const {
    const int channel = slots_.ChannelOf(voice);
    if (channel < 0) return nullptr;
    const Voice& v = voices_[static_cast<std::size_t>(channel)];
    // Stop and Advance only clear the active flag and leave the slot's handle alone, so a matching
    // channel is not enough.
    return v.active ? &v : nullptr;
}

void NullBackend::Record(Event::Kind kind, const Voice& voice, double time) {
    if (events_.size() >= kEventWindow) {
        events_.pop_front();
        ++dropped_;
    }
    events_.push_back({.time = time,
                       .clip = clips_[voice.clip - 1].name,
                       .kind = kind,
                       .voice = voice.id,
                       .volume = voice.volume,
                       .loop = voice.loop});
}

}  // namespace host::audio
