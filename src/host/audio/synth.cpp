// Synth building blocks. Plain loops over float buffers: fast enough to render all of the game's sounds at
// start-up, and free of any global state so that output depends only on the arguments.
#include "host/audio/synth.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace host::audio::synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// A level of -60 dB is a factor of 1/1000, so exp(-kMinus60Db * t / T) has fallen to 0.001 at t =
// T.
constexpr double kMinus60Db = 6.907755278982137;  // ln(1000)

// Uses floor rather than truncation so that a negative phase wraps upwards: -0.25 becomes 0.75.
double Frac(double x) { return x - std::floor(x); }

// sin(2 pi p) for a phase p in [0, 1): folded into the first quarter and summed as its series to the 13th
// power, within 1e-9 of std::sin (far below a float sample's step) at a fraction of its cost.
double SinTurns(double p) {
    double sign = 1.0;
    // The second half period is the first one negated: p = 0.75 becomes 0.25 with sign -1, giving
    // -1.
    if (p >= 0.5) p -= 0.5, sign = -1.0;
    // Mirrors the second quarter onto the first (0.4 becomes 0.1), which keeps x within pi/2,
    // where the few terms of the series are enough.
    if (p > 0.25) p = 0.5 - p;
    const double x = kTwoPi * p, x2 = x * x;
    const double series =
        x * (1.0 - x2 / 6.0 * (1.0 - x2 / 20.0 * (1.0 - x2 / 42.0 * (1.0 - x2 / 72.0 * (1.0 - x2 / 110.0 * (1.0 - x2 / 156.0))))));
    return sign * series;
}

// 0 at phase 0, +1 at a quarter, -1 at three quarters.
double Triangle(double p) {
    if (p < 0.25) return 4.0 * p;
    if (p < 0.75) return 2.0 - 4.0 * p;
    return 4.0 * p - 4.0;
}

// Smooths the step of a sawtooth over one sample either side (band-limits it well enough for effects).
double PolyBlep(double t, double dt) {
    // `t` is the ramp's phase and `dt` its advance per sample. A zero advance has no edge to
    // smooth and would divide by zero below.
    if (dt <= 0.0) return 0.0;
    // Just after the jump the correction runs from -1 at t = 0 up to 0 at t = dt. Subtracted from
    // the raw ramp value of -1, it puts the sample at the jump itself on 0, halfway between both
    // sides.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the jump it runs from 0 up to +1, pulling the top of the ramp down to the same
    // midpoint.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Xorshift generator. A state of 0 would stay 0 for good, so a zero seed is replaced; from a
// nonzero state the shifts cannot reach 0.
struct Rng {
    std::uint32_t state;
    explicit Rng(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float Next() {  // -1..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The divisor is half the largest 32-bit value, so the quotient lies in 0..2. The division
        // is done in double because a float cannot hold all 32 bits of the state.
        return static_cast<float>(static_cast<double>(state) / 2147483647.5 - 1.0);
    }
};

}  // namespace

int Frames(double seconds) {
    // Written as a negated test so that NaN also gives 0 frames.
    if (!(seconds > 0.0)) return 0;
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

// Twelve semitones double the frequency: 81 gives 880 Hz and 57 gives 220 Hz.
double MidiToHz(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }

// ---- curves -------------------------------------------------------------------------------------------

Signal Constant(double value, int frames) { return Signal(static_cast<std::size_t>(std::max(frames, 0)), static_cast<float>(value)); }

Signal ExpSweep(double from, double to, int frames) {
    // A ratio of equal steps needs both ends above zero; otherwise the glide falls back to a
    // straight line.
    if (from <= 0.0 || to <= 0.0) return LinSweep(from, to, frames);
    Signal out(static_cast<std::size_t>(std::max(frames, 0)));
    // There are frames - 1 steps between the first and last sample, so the last one lands on `to`:
    // 100 to 400 over 3 frames has ratio 2 and yields 100, 200, 400. A single frame holds `from`.
    const double ratio = frames > 1 ? std::exp(std::log(to / from) / (frames - 1)) : 1.0;
    double v = from;
    for (float& x : out) {
        x = static_cast<float>(v);
        v *= ratio;
    }
    return out;
}

Signal LinSweep(double from, double to, int frames) {
    Signal out(static_cast<std::size_t>(std::max(frames, 0)));
    const double step = frames > 1 ? (to - from) / (frames - 1) : 0.0;
    for (int i = 0; i < frames; ++i) out[static_cast<std::size_t>(i)] = static_cast<float>(from + step * i);
    return out;
}

// With depth 0.02 a 440 Hz curve swings between 431.2 and 448.8 Hz. A depth above 1 makes the
// factor negative for part of each cycle.
void Wobble(Signal& curve, double rateHz, double depth) {
    const double w = kTwoPi * rateHz / kSampleRate;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        curve[i] *= static_cast<float>(1.0 + depth * std::sin(w * static_cast<double>(i)));
    }
}

// ---- oscillators --------------------------------------------------------------------------------------

Signal Oscillator(Wave wave, const Signal& frequency, const OscOptions& options) {
    // Noise has no pitch: just the length of the curve counts, not its values.
    if (wave == Wave::Noise) return Noise(static_cast<int>(frequency.size()), options.seed);
    Signal out(frequency.size());
    double p = Frac(options.phase);
    const double edge = 2.0 * std::max(options.softness, 0.0);
    for (std::size_t i = 0; i < frequency.size(); ++i) {
        // The edge width used by the sawtooth must be positive even when a negative frequency runs
        // the phase backwards.
        const double dt = std::abs(static_cast<double>(frequency[i])) / kSampleRate;
        double v = 0.0;
        switch (wave) {
            case Wave::Sine: v = SinTurns(p); break;
            case Wave::Triangle: v = Triangle(p); break;
            case Wave::Square:
                // The square is a triangle amplified and clipped. Its slope is 4 per period, so
                // with softness 0.08 (edge 0.16) it reaches 1 at p = 0.04, and the full swing from
                // -1 to 1 takes 0.08 of a period. Zero softness would divide by zero, hence the
                // separate hard-edged case.
                v = edge > 0.0 ? std::clamp(Triangle(p) / edge, -1.0, 1.0) : (p < 0.5 ? 1.0 : -1.0);
                break;
            case Wave::Saw: {
                const double t = p < 0.5 ? p + 0.5 : p - 0.5;  // starts at 0 and rises
                v = 2.0 * t - 1.0 - PolyBlep(t, dt);
                break;
            }
            // Already returned before the loop; listed so that the switch covers each wave.
            case Wave::Noise: break;
        }
        out[i] = static_cast<float>(v);
        // The phase advances after the sample is written, so the first output sits at the start
        // phase and frequency[i] sets the distance to sample i + 1.
        p += static_cast<double>(frequency[i]) / kSampleRate;
        if (p >= 1.0 || p < 0.0) p = Frac(p);  // usually a single wrap; Frac only when it is due
    }
    return out;
}

Signal Oscillator(Wave wave, double frequency, int frames, const OscOptions& options) {
    return Oscillator(wave, Constant(frequency, frames), options);
}

// The samples depend on the seed and their position alone, so a shorter request gives the
// beginning of a longer one with the same seed.
Signal Noise(int frames, std::uint32_t seed) {
    Signal out(static_cast<std::size_t>(std::max(frames, 0)));
    Rng rng(seed);
    for (float& v : out) v = rng.Next();
    return out;
}

// ---- envelopes ----------------------------------------------------------------------------------------

Signal AdsrEnvelope(const Adsr& adsr, double gateSeconds, int frames) {
    Signal out(static_cast<std::size_t>(std::max(frames, 0)));
    const double attack = std::max(adsr.attack, 0.0);
    const double tau = std::max(adsr.decay, 1e-4) / 4.0;  // within ~2% of sustain after `decay`
    const double sustain = std::clamp(adsr.sustain, 0.0, 1.0);
    const double release = std::max(adsr.release, 0.0);
    const double gate = std::max(gateSeconds, 0.0);
    // Level at time t while the gate is held. With no attack the first branch is not taken, so t /
    // attack cannot divide by zero.
    auto held = [&](double t) {
        if (t < attack) return t / attack;
        return sustain + (1.0 - sustain) * std::exp(-(t - attack) / tau);
    };
    // The release starts from the level actually reached, so a note let go early does not jump:
    // with a 0.01 s attack and a 0.005 s gate it fades from 0.5.
    const double atGate = held(gate);
    // The decay towards sustain as a running product, started afresh at the first sample past the attack.
    const double step = std::exp(-1.0 / (tau * kSampleRate));
    double fall = -1.0;  // exp(-(t - attack) / tau), once past the attack
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double v = 0.0;
        if (t < gate && t < attack) {
            v = t / attack;
        } else if (t < gate) {
            // The first decay sample usually falls a little past the attack's end, so the product
            // starts from the exact value, not from 1: a 0.005 s attack is 220.5 samples, and
            // sample 221 is already half a sample into the decay.
            fall = fall < 0.0 ? std::exp(-(t - attack) / tau) : fall * step;
            v = sustain + (1.0 - sustain) * fall;
        } else if (t < gate + release) {
            // Squaring u lets the tail settle flat into 0; halfway through the release the level
            // is a quarter of atGate. A release of 0 makes this branch unreachable, which avoids
            // the division.
            const double u = 1.0 - (t - gate) / release;
            v = atGate * u * u;
        }
        out[static_cast<std::size_t>(i)] = static_cast<float>(v);
    }
    return out;
}

Signal DecayEnvelope(double attackSeconds, double decaySeconds, int frames) {
    Signal out(static_cast<std::size_t>(std::max(frames, 0)));
    const double attack = std::max(attackSeconds, 0.0);
    // Rounded up so that each sample before the peak belongs to the rise: 0.004 s is 176.4
    // samples, so samples 0 to 176 rise. With no attack `rise` is 0 and the division below does
    // not run.
    const int rise = std::min(static_cast<int>(std::ceil(attack * kSampleRate)), std::max(frames, 0));
    for (int i = 0; i < rise; ++i) out[static_cast<std::size_t>(i)] = static_cast<float>(i / (attack * kSampleRate));
    // The fall as a running product: one exp per envelope rather than per sample.
    const double ratio = std::exp(-kMinus60Db / (std::max(decaySeconds, 1e-4) * kSampleRate));
    // The peak lies at `attack`, often between two samples, so the fall starts with the decay
    // already elapsed at sample `rise`. For a 0.004 s attack that is 0.6 of a sample; with no
    // attack v starts at 1.
    double v = std::exp(-kMinus60Db / std::max(decaySeconds, 1e-4) * (rise / static_cast<double>(kSampleRate) - attack));
    for (int i = rise; i < frames; ++i) {
        out[static_cast<std::size_t>(i)] = static_cast<float>(v);
        v *= ratio;
    }
    return out;
}

// ---- processing ---------------------------------------------------------------------------------------

void Multiply(Signal& signal, const Signal& by) {
    const std::size_t n = std::min(signal.size(), by.size());
    for (std::size_t i = 0; i < n; ++i) signal[i] *= by[i];
}

void Gain(Signal& signal, double gain) {
    for (float& v : signal) v = static_cast<float>(v * gain);
}

void LowPass(Signal& signal, double cutoffHz) {
    // Share of the remaining distance to the input covered per sample: about 0.12 at 900 Hz. A
    // cutoff of 0 gives a = 0 and therefore silence.
    const double a = 1.0 - std::exp(-kTwoPi * std::max(cutoffHz, 0.0) / kSampleRate);
    double y = 0.0;
    for (float& v : signal) {
        y += a * (v - y);
        v = static_cast<float>(y);
    }
}

void LowPass(Signal& signal, const Signal& cutoffHz) {
    // Without a curve the signal stays unfiltered; size() - 1 below would wrap around for an empty
    // one.
    if (cutoffHz.empty()) return;
    double y = 0.0;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const float cutoff = cutoffHz[std::min(i, cutoffHz.size() - 1)];
        const double w = kTwoPi * std::max(static_cast<double>(cutoff), 0.0) / kSampleRate;
        // Needs no exp per sample and stays below 1 for any finite cutoff, so the filter cannot
        // overshoot. It differs slightly from the fixed-cutoff version: at 900 Hz the factor is
        // about 0.114 rather than 0.120.
        y += w / (1.0 + w) * (signal[i] - y);
        signal[i] = static_cast<float>(y);
    }
}

void HighPass(Signal& signal, double cutoffHz) {
    const double a = 1.0 - std::exp(-kTwoPi * std::max(cutoffHz, 0.0) / kSampleRate);
    double low = 0.0;
    for (float& v : signal) {
        low += a * (v - low);
        // What the low-pass has not followed is the high part. With a cutoff of 0, `low` stays 0
        // and the signal passes unchanged.
        v = static_cast<float>(v - low);
    }
}

void MixAt(Signal& target, const Signal& source, int offset, double gain) {
    // A negative offset drops the whole source; it is not trimmed to the part that would overlap.
    if (offset < 0 || source.empty()) return;
    const std::size_t start = static_cast<std::size_t>(offset);
    // `source` must be a different buffer from `target`: growing a shared one would also change
    // the source length the loop runs to.
    if (target.size() < start + source.size()) target.resize(start + source.size(), 0.0f);
    const float g = static_cast<float>(gain);
    for (std::size_t i = 0; i < source.size(); ++i) target[start + i] += g * source[i];
}

void MixAt(Stereo& target, const Signal& source, int offset, double gain, double pan) {
    // Maps pan -1..1 to an angle of 0..pi/2. The squares of cosine and sine add up to 1, so the
    // power stays constant; at the centre both sides get about 0.707.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    MixAt(target.left, source, offset, gain * std::cos(angle));
    MixAt(target.right, source, offset, gain * std::sin(angle));
    // Evens out sides that came in with different lengths, since Stereo::Frames reads just the
    // left one.
    const std::size_t n = std::max(target.left.size(), target.right.size());
    target.left.resize(n, 0.0f);
    target.right.resize(n, 0.0f);
}

void Fade(Signal& signal, double inSeconds, double outSeconds) {
    const int n = static_cast<int>(signal.size());
    int in = Frames(inSeconds), out = Frames(outSeconds);
    // Fades that would overlap shrink in proportion and meet exactly: 150 and 50 frames on a
    // 100-sample signal become 75 and 25.
    if (in + out > n && in + out > 0) {
        const double share = static_cast<double>(n) / (in + out);
        in = static_cast<int>(in * share);
        out = n - in;
    }
    for (int i = 0; i < in; ++i) {
        signal[static_cast<std::size_t>(i)] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / in));
    }
    for (int i = 0; i < out; ++i) {
        // i = 0 is the last sample, which ends at exactly 0.
        signal[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / out));
    }
}

float Peak(const Signal& signal) {
    float peak = 0.0f;
    for (float v : signal) peak = std::max(peak, std::abs(v));
    return peak;
}

float Peak(const Stereo& signal) { return std::max(Peak(signal.left), Peak(signal.right)); }

void Normalize(Signal& signal, double peakDb) {
    const float peak = Peak(signal);
    // Decibels become an amplitude before dividing by the peak: -6 dB is about 0.501, so a peak of
    // 0.25 needs a gain of about 2.
    if (peak > 0.0f) Gain(signal, std::pow(10.0, peakDb / 20.0) / peak);
}

void Normalize(Stereo& signal, double peakDb) {
    const float peak = Peak(signal);
    if (peak <= 0.0f) return;
    // One gain, taken from the louder side, serves both so that the stereo balance is kept.
    const double gain = std::pow(10.0, peakDb / 20.0) / peak;
    Gain(signal.left, gain);
    Gain(signal.right, gain);
}

void WrapLoop(Signal& signal, int loopFrames) {
    if (loopFrames <= 0) {
        signal.clear();
        return;
    }
    const std::size_t loop = static_cast<std::size_t>(loopFrames);
    // Reads start at `loop` while writes land below it, so no folded sample is read again. With a
    // loop of 100, sample 250 is added to sample 50.
    for (std::size_t i = loop; i < signal.size(); ++i) signal[i % loop] += signal[i];
    // Also pads a signal shorter than the loop with silence.
    signal.resize(loop, 0.0f);
}

void WrapLoop(Stereo& signal, int loopFrames) {
    WrapLoop(signal.left, loopFrames);
    WrapLoop(signal.right, loopFrames);
}

// ---- conversion ---------------------------------------------------------------------------------------

namespace {
std::int16_t ToPcm(float v) {
    // The finite test comes first because clamp lets NaN through. Scaling by 32767 maps -1 and 1
    // to -32767 and 32767, so the rounding below stays within 16 bits.
    const float x = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) * 32767.0f : 0.0f;
    return static_cast<std::int16_t>(x < 0.0f ? x - 0.5f : x + 0.5f);  // rounds half away from zero
}
}  // namespace

Clip ToClip(std::string name, const Signal& mono, bool loop) {
    Clip clip{.name = std::move(name), .sampleRate = kSampleRate, .channels = 2, .samples = {}, .loop = loop};
    clip.samples.resize(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) clip.samples[2 * i] = clip.samples[2 * i + 1] = ToPcm(mono[i]);
    return clip;
}

Clip ToClip(std::string name, const Stereo& stereo, bool loop) {
    Clip clip{.name = std::move(name), .sampleRate = kSampleRate, .channels = 2, .samples = {}, .loop = loop};
    // Frames present on one side alone are dropped.
    const std::size_t n = std::min(stereo.left.size(), stereo.right.size());
    clip.samples.resize(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        clip.samples[2 * i] = ToPcm(stereo.left[i]);
        clip.samples[2 * i + 1] = ToPcm(stereo.right[i]);
    }
    return clip;
}

// ---- sequencer ----------------------------------------------------------------------------------------

double SecondsPerBeat(double bpm) { return bpm > 0.0 ? 60.0 / bpm : 0.0; }

// The default song has 32 beats of 0.5 s, which is 16 s or 705600 frames. A tempo of zero or less
// gives 0 frames.
int LoopFrames(const Song& song) {
    return Frames(song.bars * song.beatsPerBar * SecondsPerBeat(song.bpm));
}

Stereo RenderSong(const Song& song) {
    const int loop = LoopFrames(song);
    Stereo out;
    out.left.assign(static_cast<std::size_t>(loop), 0.0f);
    out.right.assign(static_cast<std::size_t>(loop), 0.0f);
    // An empty loop must leave here, as `% loop` below would divide by zero.
    if (loop == 0) return out;
    const double spb = SecondsPerBeat(song.bpm);
    for (const Track& track : song.tracks) {
        if (!track.instrument) continue;
        // Kept per track because the key does not name the instrument. Reuse relies on an
        // instrument giving the same sound for the same request; one that varies its output would
        // still repeat its first result.
        std::map<std::tuple<int, int, long>, Signal> rendered;  // (midi, gate frames, velocity) -> sound
        for (const Note& note : track.notes) {
            const int gateFrames = Frames(note.beats * spb);
            // Velocities are matched to the nearest thousandth: 0.8001 and 0.8004 share whichever
            // sound was rendered first.
            const long velocityKey = std::lround(note.velocity * 1000.0);
            auto [it, fresh] = rendered.try_emplace({note.midi, gateFrames, velocityKey});
            if (fresh) {
                it->second = track.instrument({.midi = note.midi,
                                               .hz = MidiToHz(note.midi),
                                               .gateSeconds = static_cast<double>(gateFrames) / kSampleRate,
                                               .velocity = note.velocity});
            }
            // Notes before the start or past the end land where the loop brings them round.
            long start = std::lround(note.beat * spb * kSampleRate) % loop;
            // The remainder keeps the sign of the dividend: in a loop of 1000 frames, a start of
            // -100 becomes 900.
            if (start < 0) start += loop;
            MixAt(out, it->second, static_cast<int>(start), track.gain, track.pan);
        }
    }
    // Folding waits until all tracks are mixed, since MixAt lets tails grow the buffer past the
    // loop.
    WrapLoop(out, loop);
    return out;
}

// ---- instruments --------------------------------------------------------------------------------------

Instrument Pluck(const PluckOptions& o) {
    // The options are captured by copy because the returned instrument outlives the reference,
    // which may be to a temporary.
    return [o](const NoteOn& on) {
        // By decaySeconds the pluck has faded to about -60 dB, so a longer gate adds nothing worth
        // rendering: a 2 s gate with the defaults yields 0.96 s of sound.
        const double held = std::min(on.gateSeconds, o.decaySeconds);
        const int frames = Frames(held + o.release);
        Signal tri = Oscillator(Wave::Triangle, on.hz, frames);
        Signal sq = Oscillator(Wave::Square, on.hz, frames, {.softness = 0.12});
        Signal sound(static_cast<std::size_t>(frames));
        for (std::size_t i = 0; i < sound.size(); ++i) {
            sound[i] = static_cast<float>(o.triangle * tri[i] + o.square * sq[i]);
        }
        // The filter opens at the pluck and closes over a quarter second.
        Signal cutoff = DecayEnvelope(0.0, 0.25, frames);
        // Turns the 0..1 envelope into Hz: with brightness 6 a 440 Hz note starts at 3080 Hz and
        // closes towards 440 Hz.
        for (float& c : cutoff) c = static_cast<float>(on.hz * (1.0 + o.brightness * c));
        LowPass(sound, cutoff);
        Multiply(sound, DecayEnvelope(0.004, o.decaySeconds, frames));
        // With sustain at 1 this envelope is flat until `held` and contributes just the release,
        // bringing the end of the sound down to 0.
        Multiply(sound, AdsrEnvelope({.attack = 0.0, .decay = 0.01, .sustain = 1.0, .release = o.release}, held, frames));
        Gain(sound, on.velocity);
        return sound;
    };
}

Instrument RoundBass(const BassOptions& o) {
    return [o](const NoteOn& on) {
        const int frames = Frames(on.gateSeconds + o.adsr.release);
        Signal sound = Oscillator(Wave::Sine, on.hz, frames);
        const Signal tri = Oscillator(Wave::Triangle, on.hz, frames);
        // Both waves start in phase and peak together, so the default mix reaches 1.35 before the
        // filter.
        for (std::size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<float>(sound[i] + o.triangle * tri[i]);
        // The cutoff is fixed and does not follow the pitch, so higher notes come out duller and
        // quieter.
        LowPass(sound, o.cutoffHz);
        Multiply(sound, AdsrEnvelope(o.adsr, on.gateSeconds, frames));
        Gain(sound, on.velocity);
        return sound;
    };
}

namespace {

Signal Kick(double velocity) {
    const int frames = Frames(0.32);
    Signal pitch = ExpSweep(160.0, 48.0, Frames(0.09));
    // Holds the sweep's end pitch for the rest of the sound. The fill value must match that end,
    // or the pitch would jump at 0.09 s.
    pitch.resize(static_cast<std::size_t>(frames), 48.0f);
    Signal sound = Oscillator(Wave::Sine, pitch);
    Multiply(sound, DecayEnvelope(0.002, 0.4, frames));
    Fade(sound, 0.0, 0.03);
    Gain(sound, 0.9 * velocity);
    return sound;
}

Signal NoiseHit(std::uint32_t seed, double seconds, double decay, double lowCut, double highCut) {
    const int frames = Frames(seconds);
    Signal sound = Noise(frames, seed);
    HighPass(sound, lowCut);
    // The second pass doubles the slope to 12 dB per octave, clearing out more of the low end.
    HighPass(sound, lowCut);
    LowPass(sound, highCut);
    Multiply(sound, DecayEnvelope(0.0015, decay, frames));
    // Limited to a third of the hit so that short ones keep their body: a 0.03 s burst fades over
    // 0.01 s, a 0.3 s one over 0.02 s.
    Fade(sound, 0.0, std::min(0.02, seconds / 3.0));
    return sound;
}

Signal Snare(double velocity) {
    Signal sound = NoiseHit(38, 0.22, 0.18, 700.0, 5500.0);
    Gain(sound, 0.8);
    Signal body = Oscillator(Wave::Sine, ExpSweep(230.0, 170.0, Frames(0.12)));
    Multiply(body, DecayEnvelope(0.002, 0.1, static_cast<int>(body.size())));
    // The pitched body lasts 0.12 s against 0.22 s of noise, so mixing it in does not lengthen the
    // sound.
    MixAt(sound, body, 0, 0.5);
    Gain(sound, 0.5 * velocity);
    return sound;
}

Signal Clap(double velocity) {
    Signal sound;
    for (int i = 0; i < 3; ++i) {
        // Three bursts start at frames 0, 485 and 970 and overlap, as each lasts 1323 frames.
        // Separate seeds keep them from being copies of one another, and the longer tail follows
        // at frame 1455.
        MixAt(sound, NoiseHit(39u + static_cast<std::uint32_t>(i), 0.03, 0.03, 900.0, 4000.0), Frames(0.011 * i), 0.6);
    }
    MixAt(sound, NoiseHit(42, 0.18, 0.15, 900.0, 4000.0), Frames(0.033), 0.8);
    Gain(sound, 0.5 * velocity);
    return sound;
}

Signal Hat(double velocity, bool open) {
    Signal sound = NoiseHit(open ? 46 : 42, open ? 0.3 : 0.07, open ? 0.28 : 0.05, 6000.0, 14000.0);
    Gain(sound, (open ? 0.35 : 0.4) * velocity);
    return sound;
}

Signal Rim(double velocity) {
    const int frames = Frames(0.05);
    Signal sound = Oscillator(Wave::Triangle, 820.0, frames);
    MixAt(sound, NoiseHit(37, 0.05, 0.03, 2000.0, 8000.0), 0, 0.5);
    // The noise was already shaped in NoiseHit and decays a second time here, so it reaches -60 dB
    // after about 16 ms, well before the triangle.
    Multiply(sound, DecayEnvelope(0.001, 0.035, frames));
    Fade(sound, 0.0, 0.01);
    Gain(sound, 0.35 * velocity);
    return sound;
}

}  // namespace

Instrument SoftDrums() {
    // Pitch in Hz and gate length are ignored: each drum rings for its own fixed time however
    // short the note is.
    return [](const NoteOn& on) {
        switch (on.midi) {
            case 36: return Kick(on.velocity);
            case 37: return Rim(on.velocity);
            case 38: return Snare(on.velocity);
            case 39: return Clap(on.velocity);
            case 46: return Hat(on.velocity, true);
            default: return Hat(on.velocity, false);
        }
    };
}

}  // namespace host::audio::synth
