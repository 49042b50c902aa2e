// A sound ready for playback: interleaved 16-bit PCM plus the handles a backend hands out for it.
// Content code builds clips (see synth.hpp), the scene host registers them once with its Backend.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace host::audio {

// Handle of a registered clip; 0 means "no clip".
using ClipId = std::uint32_t;
// Handle of one playing (or paused) sound; 0 means "none". A handle goes stale once its sound ends or is
// stopped and its channel is reused; calls on a stale handle do nothing.
using VoiceId = std::uint64_t;

struct Clip {
    std::string name;
    int sampleRate = 44100;
    int channels = 2;                   // 1 = mono, 2 = interleaved stereo
    std::vector<std::int16_t> samples;  // interleaved, samples.size() == frames * channels
    bool loop = false;                  // a hint for the caller: music loops, effects don't

    int Frames() const;
    double Seconds() const;
    // True when it can be played: a known layout, a positive rate and at least one whole frame.
    bool Valid() const;
};

}  // namespace host::audio
