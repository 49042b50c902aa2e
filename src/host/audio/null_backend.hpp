// A backend that makes no sound: for machines without an audio device and for tests. It keeps a clock
// the caller advances, simulates each voice's position (a voice moves only while it is not paused; a
// non-looping one ends after its clip's length, a looping one wraps), and records what happened as events:
// the latest kEventWindow of them, so a game that runs for hours on it without anyone taking them stays small.
// When the game falls back to it, the frame loop calls Advance(dt) so that one-shots end and free their
// channels as they would on a device.
#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "host/audio/backend.hpp"
#include "host/audio/voice_slots.hpp"

namespace host::audio {

class NullBackend final : public Backend {
public:
    struct Event {
        enum class Kind { Play, Pause, Resume, Stop, End };  // End: a non-looping voice ran out by itself
        double time = 0.0;  // seconds on this backend's clock (see Advance)
        std::string clip;   // the clip's name
        Kind kind = Kind::Play;
        VoiceId voice = 0;
        float volume = 1.0f;  // the voice's volume (as clamped) on Play
        bool loop = false;
    };

    static constexpr std::size_t kEventWindow = 1024;

    explicit NullBackend(int channels = kChannels);

    ClipId Register(const Clip& clip) override;
    VoiceId Play(ClipId clip, float volume, bool loop) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) override;
    bool IsPaused(VoiceId voice) override;
    void SetMasterVolume(float volume) override;

    // Moves the clock on; voices that are not paused move with it and non-looping ones that reach their
    // clip's end finish (an End event at the exact moment they ran out). Negative steps are ignored.
    void Advance(double seconds);
    double Now() const { return now_; }
    // Seconds into the voice's clip; 0 for a voice that is not playing.
    double Position(VoiceId voice) const;
    float MasterVolume() const { return master_; }
    int ActiveVoices() const;

    // Events since the last call, oldest first, at most the latest kEventWindow. Only calls that changed
    // something are recorded: pausing a paused voice, resuming a sounding one or touching a stale handle
    // records nothing.
    std::vector<Event> TakeEvents();
    // Events that left the window untaken since the backend was made.
    std::size_t DroppedEvents() const { return dropped_; }

private:
    struct Registered {
        std::string name;
        double seconds = 0.0;
    };
    struct Voice {
        bool active = false;
        bool paused = false;
        bool loop = false;
        ClipId clip = 0;
        VoiceId id = 0;
        float volume = 1.0f;
        double position = 0.0;
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    void Record(Event::Kind kind, const Voice& voice, double time);

    VoiceSlots slots_;
    std::vector<Voice> voices_;        // one per channel
    std::vector<Registered> clips_;    // ClipId - 1 indexes this
    std::deque<Event> events_;
    std::size_t dropped_ = 0;
    double now_ = 0.0;
    float master_ = 1.0f;
};

}  // namespace host::audio
