// A small synthesizer for the game's sound content: oscillators, sweeps, envelopes, one-pole filters and
// mixing over float buffers at 44.1 kHz, plus a note sequencer that renders looping tunes. Everything is
// deterministic (noise is seeded), so the same content comes out on every run and every machine.
// Content code builds float signals with these pieces and converts them to a Clip at the end.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/audio/clip.hpp"

namespace host::audio::synth {

inline constexpr int kSampleRate = 44100;

// Mono float samples at kSampleRate, nominally in -1..1. Also used for per-sample curves (Hz, gain).
using Signal = std::vector<float>;

struct Stereo {
    Signal left, right;
    int Frames() const { return static_cast<int>(left.size()); }
};

int Frames(double seconds);                 // whole frames in `seconds` (rounded, never negative)
double MidiToHz(double midi);               // 69 = A4 = 440 Hz

// ---- curves -------------------------------------------------------------------------------------------
Signal Constant(double value, int frames);
// Exponential glide from `from` to `to` over `frames` (equal ratios in equal times), e.g. a pitch sweep.
Signal ExpSweep(double from, double to, int frames);
// Straight-line ramp, e.g. a filter opening.
Signal LinSweep(double from, double to, int frames);
// Multiplies each value by 1 + depth * sin(2 pi rate t): vibrato on a frequency curve, tremolo on a gain.
void Wobble(Signal& curve, double rateHz, double depth);

// ---- oscillators --------------------------------------------------------------------------------------
enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct OscOptions {
    double phase = 0.0;      // start, in periods; 0 starts every wave at (or near) zero
    double softness = 0.08;  // Square: edge width as a share of the period (0 = hard edges)
    std::uint32_t seed = 1;  // Noise
};

// Follows a per-sample frequency curve in Hz; the output has the curve's length.
Signal Oscillator(Wave wave, const Signal& frequency, const OscOptions& options = {});
Signal Oscillator(Wave wave, double frequency, int frames, const OscOptions& options = {});
// White noise in -1..1 from a seeded generator.
Signal Noise(int frames, std::uint32_t seed);

// ---- envelopes ----------------------------------------------------------------------------------------
struct Adsr {
    double attack = 0.005;  // seconds, linear rise from 0
    double decay = 0.08;    // seconds, exponential-ish fall to sustain
    double sustain = 0.7;   // level 0..1 while the gate is held
    double release = 0.12;  // seconds after the gate ends to reach silence
};
// Gate held for `gateSeconds`; the envelope is 0 from gate + release on. Output has `frames` values.
Signal AdsrEnvelope(const Adsr& adsr, double gateSeconds, int frames);
// A short linear attack, then an exponential fall reaching -60 dB `decaySeconds` after the peak.
Signal DecayEnvelope(double attackSeconds, double decaySeconds, int frames);

// ---- processing ---------------------------------------------------------------------------------------
void Multiply(Signal& signal, const Signal& by);  // sample by sample, over the shorter length
void Gain(Signal& signal, double gain);
// One-pole filters (6 dB per octave), state starting at rest.
void LowPass(Signal& signal, double cutoffHz);
void LowPass(Signal& signal, const Signal& cutoffHz);  // cutoff per sample (a sweep); the last value holds
void HighPass(Signal& signal, double cutoffHz);
// Adds `source * gain` into `target` starting at frame `offset`, growing `target` as needed.
void MixAt(Signal& target, const Signal& source, int offset, double gain = 1.0);
// Same into a stereo buffer with equal-power panning (-1 left .. +1 right).
void MixAt(Stereo& target, const Signal& source, int offset, double gain = 1.0, double pan = 0.0);
// Raised-cosine fade over the first `inSeconds` and the last `outSeconds`, so edges start and end at 0.
void Fade(Signal& signal, double inSeconds, double outSeconds);
float Peak(const Signal& signal);
float Peak(const Stereo& signal);
// Scales so that the largest magnitude is `peakDb` dBFS (e.g. -3); silent signals stay silent.
void Normalize(Signal& signal, double peakDb);
void Normalize(Stereo& signal, double peakDb);
// Folds everything past `loopFrames` back onto the start (wrapping as often as needed) and cuts the
// buffer to `loopFrames`, so tails ringing over the loop point continue seamlessly at the start.
void WrapLoop(Signal& signal, int loopFrames);
void WrapLoop(Stereo& signal, int loopFrames);

// ---- conversion ---------------------------------------------------------------------------------------
// 16-bit stereo clips (a mono signal goes to both sides); values outside -1..1 are clamped.
Clip ToClip(std::string name, const Signal& mono, bool loop = false);
Clip ToClip(std::string name, const Stereo& stereo, bool loop = false);

// ---- sequencer ----------------------------------------------------------------------------------------
struct Note {
    double beat = 0.0;     // start, in beats from the start of the tune
    double beats = 1.0;    // gate length in beats
    int midi = 60;         // pitch; drum kits map it to a drum (see SoftDrums)
    double velocity = 1.0;
};

// What an instrument is asked to play; it returns the whole sound including its release tail.
struct NoteOn {
    int midi = 60;
    double hz = 261.63;
    double gateSeconds = 0.5;
    double velocity = 1.0;
};
using Instrument = std::function<Signal(const NoteOn&)>;

struct Track {
    Instrument instrument;
    std::vector<Note> notes;
    double gain = 1.0;
    double pan = 0.0;  // -1 left .. +1 right
};

struct Song {
    double bpm = 120.0;
    int beatsPerBar = 4;
    int bars = 8;
    std::vector<Track> tracks;
};

double SecondsPerBeat(double bpm);
int LoopFrames(const Song& song);  // whole bars
// Renders every track into a buffer exactly LoopFrames long with the tails wrapped (see WrapLoop).
// Identical notes on a track are rendered once and reused.
Stereo RenderSong(const Song& song);

// ---- instruments --------------------------------------------------------------------------------------
struct PluckOptions {
    double triangle = 0.7;      // mix of a triangle...
    double square = 0.3;        // ...and a soft square
    double brightness = 6.0;    // filter opening at the attack, as a multiple of the note's pitch
    double decaySeconds = 0.9;  // -60 dB time
    double release = 0.06;      // fade after the gate
};
// A soft, plucky lead: bright at the attack, mellowing as it decays.
Instrument Pluck(const PluckOptions& options = {});

struct BassOptions {
    Adsr adsr{.attack = 0.006, .decay = 0.12, .sustain = 0.6, .release = 0.08};
    double triangle = 0.35;  // added to a sine for a little edge
    double cutoffHz = 900.0;
};
// A round bass: mostly sine, with a touch of triangle under a low-pass.
Instrument RoundBass(const BassOptions& options = {});

// Drum kit from sines and filtered noise, all soft: 36 kick, 38 snare, 39 clap, 42 closed hat, 46 open hat,
// 37 rim tick. Other notes play the closed hat.
Instrument SoftDrums();

}  // namespace host::audio::synth
