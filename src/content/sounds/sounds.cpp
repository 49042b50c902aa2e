// Recipes for every sound in the game, built from host/audio's synth. Each effect is a handful of
// oscillators, envelopes and filters mixed at offsets; each tune is a short song for the sequencer, written
// as note strings, in C major and a little under or over 120 BPM.
#include "content/sounds/sounds.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <future>
#include <initializer_list>
#include <mutex>
#include <numbers>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "host/audio/synth.hpp"
#include "host/platform/thread_priority.hpp"

namespace content {
namespace {

using host::audio::Clip;
using namespace host::audio::synth;

// Synthesises the sound effects and two looping tunes as clips. An effect recipe mixes float
// signals and passes them to Finish, which sets length, edges and peak. A tune fills tracks with
// notes, renders them to stereo and normalises the mix. StartMakingSounds can run the recipes
// early on four background jobs, whose futures sit in one shared Pending behind a mutex. The Make
// functions hand out such a result once, and run the same recipes on the calling thread when no
// result is waiting.
constexpr double kEffectPeakDb = -3.0;
// Peaks are in decibels below full scale: -3 is about 0.71 of it and -6 about 0.5.
constexpr double kSoftEffectPeakDb = -6.0;
constexpr double kMusicPeakDb = -6.0;

// Every effect ends here: clean edges (no click at either end), a common peak level, stereo 16-bit.
Clip Finish(std::string name, Signal sound, double seconds, double peakDb = kEffectPeakDb) {
    // Cuts a tail that runs over or pads with silence, so the clip has its exact length. This has
    // to come before the fade, which must fall on the real end.
    sound.resize(static_cast<std::size_t>(Frames(seconds)), 0.0f);
    // The fade-out is 10 ms, and only a sound shorter than 50 ms would get less.
    Fade(sound, 0.001, std::min(0.01, seconds / 5.0));
    // Normalising after the fade measures the peak that is really heard.
    Normalize(sound, peakDb);
    return ToClip(std::move(name), sound);
}

// a * x + b * y, sample by sample (lengths of x).
Signal Blend(const Signal& x, double a, const Signal& y, double b) {
    Signal out(x.size());
    // Where y has run out it counts as silence, so a shorter y is allowed.
    for (std::size_t i = 0; i < x.size(); ++i) out[i] = static_cast<float>(a * x[i] + (i < y.size() ? b * y[i] : 0.0));
    return out;
}

// A struck tone of sine partials, the higher ones dying sooner: chimes, bells, sparkles.
struct Partial {
    // The ratio multiplies the base frequency, the level is the gain in the mix, and a decayScale
    // below 1 makes the partial die sooner than the base tone.
    double ratio, level, decayScale;
};
Signal Bell(double hz, double seconds, double decay, std::initializer_list<Partial> partials) {
    const int frames = Frames(seconds);
    Signal out(static_cast<std::size_t>(frames), 0.0f);
    for (const Partial& p : partials) {
        Signal tone = Oscillator(Wave::Sine, hz * p.ratio, frames);
        // With a decay of 0.45 and a scale of 0.5 a partial decays at 0.225. The 2 ms attack keeps
        // the strike from clicking.
        Multiply(tone, DecayEnvelope(0.002, decay * p.decayScale, frames));
        MixAt(out, tone, 0, p.level);
    }
    return out;
}

// The bright square-ish ding coins are made of.
Signal Ding(double hz, double seconds, double decay) {
    const int frames = Frames(seconds);
    Signal sound = Blend(Oscillator(Wave::Square, hz, frames, {.softness = 0.1}), 0.55,
                         Oscillator(Wave::Sine, hz, frames), 0.45);
    // Takes the harshest upper harmonics off the square wave before the envelope shapes it.
    LowPass(sound, 9000.0);
    Multiply(sound, DecayEnvelope(0.002, decay, frames));
    return sound;
}

// ---- effects ------------------------------------------------------------------------------------------

Clip Jump() {
    constexpr double kLength = 0.18;
    const int frames = Frames(kLength);
    Signal pitch = ExpSweep(250.0, 760.0, frames);
    // The wobble is put on the pitch curve before either oscillator reads it, so the sine and the
    // square stay in tune with each other. At 30 Hz it makes about five swings in 0.18 seconds.
    Wobble(pitch, 30.0, 0.035);  // the spring's wobble
    Signal sound = Blend(Oscillator(Wave::Sine, pitch), 0.75, Oscillator(Wave::Square, pitch, {.softness = 0.15}), 0.25);
    LowPass(sound, 3200.0);
    Multiply(sound, DecayEnvelope(0.004, 0.6, frames));
    // The decay of 0.6 is far longer than the clip, so the sound is still loud near the end and
    // needs this fade.
    Fade(sound, 0.0, 0.05);
    return Finish("jump", std::move(sound), kLength);
}

Clip Coin() {
    constexpr double kLength = 0.25;
    Signal sound = Ding(MidiToHz(83), 0.075, 0.5);  // B5
    Fade(sound, 0.0, 0.008);
    // The second note starts at 70 ms, 5 ms before the first one ends, so there is no gap between
    // them. Its 0.18 seconds end exactly at the clip's 0.25.
    MixAt(sound, Ding(MidiToHz(88), kLength - 0.07, 0.3), Frames(0.07));  // E6
    return Finish("coin", std::move(sound), kLength);
}

Clip Lose() {
    constexpr double kLength = 0.7;
    // Three falling "wah"s, the last one drooping and wavering.
    struct Wah {
        double start, length, from, to;
    };
    // Each start is the sum of the lengths before it, and the last note ends at 0.34 + 0.36 = 0.7,
    // the clip's length.
    constexpr Wah kWahs[] = {{0.0, 0.17, 440.0, 425.0}, {0.17, 0.17, 392.0, 378.0}, {0.34, 0.36, 349.0, 185.0}};
    Signal sound;
    for (const Wah& w : kWahs) {
        const int frames = Frames(w.length);
        Signal pitch = ExpSweep(w.from, w.to, frames);
        // Only the last note, 0.36 long, passes this test.
        if (w.length > 0.3) Wobble(pitch, 6.0, 0.025);
        Signal wah = Blend(Oscillator(Wave::Saw, pitch), 0.6, Oscillator(Wave::Sine, pitch), 0.6);
        // The mute opening and closing: the low-pass rises and falls over the note.
        Signal cutoff(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            const double u = static_cast<double>(i) / frames;
            // The cutoff follows the pitch, from 0.8 times up to 4.8 times and back. The square
            // root puts the top at a quarter of the note, where sqrt(0.25) = 0.5 and the sine is
            // 1. The first note so opens to about 2100 Hz.
            cutoff[static_cast<std::size_t>(i)] = static_cast<float>(pitch[static_cast<std::size_t>(i)] * (0.8 + 4.0 * std::sin(std::numbers::pi * std::sqrt(u))));
        }
        LowPass(wah, cutoff);
        // A second pass makes the filter's slope steeper.
        LowPass(wah, cutoff);
        // The gate ends 0.05 before the note does, which leaves exactly the release time.
        Multiply(wah, AdsrEnvelope({.attack = 0.025, .decay = 0.1, .sustain = 0.75, .release = 0.05}, w.length - 0.05, frames));
        MixAt(sound, wah, Frames(w.start));
    }
    Fade(sound, 0.0, 0.12);
    // Sustained and full, so it sits a little lower than the short effects to sound as loud.
    return Finish("lose", std::move(sound), kLength, -5.0);
}

Clip Lose2() {
    constexpr double kLength = 0.3;
    const int frames = Frames(kLength);
    // A breath of filtered noise that swells and fades...
    Signal whoosh = Noise(frames, 0x51);
    Signal cutoff(static_cast<std::size_t>(frames));
    Signal swell(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double u = static_cast<double>(i) / frames;
        const double bump = std::sin(std::numbers::pi * u);
        // The squared sine is 0 at both ends and 1 in the middle, so the cutoff runs from 250 to
        // 1750 Hz and back while the loudness swells in step.
        cutoff[static_cast<std::size_t>(i)] = static_cast<float>(250.0 + 1500.0 * bump * bump);
        swell[static_cast<std::size_t>(i)] = static_cast<float>(bump * bump);
    }
    HighPass(whoosh, 200.0);
    LowPass(whoosh, cutoff);
    LowPass(whoosh, cutoff);
    Multiply(whoosh, swell);
    // ...under a soft falling blip.
    const int blipFrames = Frames(0.12);
    Signal blip = Oscillator(Wave::Sine, ExpSweep(720.0, 360.0, blipFrames));
    Multiply(blip, DecayEnvelope(0.004, 0.12, blipFrames));
    Signal sound = whoosh;
    // Filtering changes the level of the noise, so it is brought to full scale first. That gives
    // the blip's 0.6 a fixed relation to it.
    Normalize(sound, 0.0);
    MixAt(sound, blip, Frames(0.02), 0.6);
    return Finish("lose2", std::move(sound), kLength, kSoftEffectPeakDb);
}

Clip Restart() {
    constexpr double kLength = 0.4;
    Signal sound;
    const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        const double start = 0.055 * i;
        // Each bell gets just the time left in the clip. The fourth starts at 0.165 and lasts
        // 0.235, so all four end together at 0.4.
        MixAt(sound, Bell(MidiToHz(notes[i]), kLength - start, 0.45, {{1.0, 1.0, 1.0}, {2.0, 0.3, 0.5}, {3.0, 0.12, 0.3}}),
              Frames(start), 0.7 + 0.1 * i);
    }
    Fade(sound, 0.0, 0.1);
    return Finish("restart", std::move(sound), kLength);
}

Signal Click(double fromHz, double toHz, double seconds, double decay, std::uint32_t seed, double noiseCut) {
    const int frames = Frames(seconds);
    Signal sound = Oscillator(Wave::Sine, ExpSweep(fromHz, toHz, frames));
    Signal tick = Noise(frames, seed);
    LowPass(tick, noiseCut);
    // The noise dies within a few hundredths of a second and marks only the moment of contact. The
    // envelope below then shapes it again together with the tone.
    Multiply(tick, DecayEnvelope(0.0008, 0.012, frames));
    MixAt(sound, tick, 0, 0.35);
    Multiply(sound, DecayEnvelope(0.0015, decay, frames));
    return sound;
}

Clip ButtonDown() {
    constexpr double kLength = 0.05;
    // The pitch falls on the press and rises on the release in ButtonUp, which tells the two apart
    // by ear.
    return Finish("buttondown", Click(560.0, 380.0, kLength, 0.045, 0xb0, 3000.0), kLength, kSoftEffectPeakDb);
}

Clip ButtonUp() {
    constexpr double kLength = 0.06;
    return Finish("buttonup", Click(820.0, 1150.0, kLength, 0.05, 0xb1, 5000.0), kLength, kSoftEffectPeakDb);
}

Clip Opening() {
    constexpr double kLength = 0.6;
    // The buffer has its full length from the start, and the three layers are mixed into it at
    // their offsets.
    Signal sound(static_cast<std::size_t>(Frames(kLength)), 0.0f);
    // The crack of the shell...
    Signal crack = Noise(Frames(0.03), 0x0c);
    HighPass(crack, 1500.0);
    Multiply(crack, DecayEnvelope(0.0008, 0.025, static_cast<int>(crack.size())));
    MixAt(sound, crack, 0, 0.7);
    // ...the pop of the halves parting...
    const int popFrames = Frames(0.12);
    Signal pop = Oscillator(Wave::Sine, ExpSweep(620.0, 140.0, popFrames));
    Multiply(pop, DecayEnvelope(0.002, 0.14, popFrames));
    MixAt(sound, pop, Frames(0.006), 1.0);
    // ...and a sparkle of rising pings.
    const int sparkle[] = {96, 100, 103, 98, 105, 101, 108};  // C7 E7 G7 D7 A7 F7 C8
    for (int i = 0; i < 7; ++i) {
        const double start = 0.08 + 0.055 * i;
        // Pings start from 0.08 to 0.41 seconds. Only the last is shortened, to the 0.19 left. The
        // levels sink from 0.32 to 0.17, so the sparkle dies away as it climbs.
        MixAt(sound, Bell(MidiToHz(sparkle[i]), std::min(0.2, kLength - start), 0.16, {{1.0, 1.0, 1.0}, {2.01, 0.25, 0.5}}),
              Frames(start), 0.32 - 0.025 * i);
    }
    Fade(sound, 0.0, 0.06);
    return Finish("opening", std::move(sound), kLength);
}

// A bright brassy note for fanfares: saw and square under a filter that opens with the attack.
Signal Brass(double hz, double gate, double release) {
    // The note sounds for its gate plus its release, so a caller must leave room for both.
    const int frames = Frames(gate + release);
    Signal pitch = Constant(hz, frames);
    Wobble(pitch, 5.5, 0.004);
    Signal sound = Blend(Oscillator(Wave::Saw, pitch), 0.5, Oscillator(Wave::Square, pitch, {.softness = 0.2}), 0.3);
    Signal cutoff = AdsrEnvelope({.attack = 0.03, .decay = 0.15, .sustain = 0.6, .release = release}, gate, frames);
    // Turns the envelope into a cutoff in Hz, from 1 times the pitch at rest to 6 times at the
    // peak. The sustain of 0.6 holds it at 4 times, which is about 4190 Hz for C6.
    for (float& c : cutoff) c = static_cast<float>(hz * (1.0 + 5.0 * c));
    LowPass(sound, cutoff);
    Multiply(sound, AdsrEnvelope({.attack = 0.012, .decay = 0.12, .sustain = 0.75, .release = release}, gate, frames));
    return sound;
}

Clip Unlock() {
    constexpr double kLength = 1.0;
    Signal sound;
    const int pickup[] = {72, 76, 79};  // C5 E5 G5
    // Notes are 0.12 long but start 0.09 apart, so each runs 30 ms into the next and the last one
    // into the chord at 0.28.
    for (int i = 0; i < 3; ++i) MixAt(sound, Brass(MidiToHz(pickup[i]), 0.07, 0.05), Frames(0.09 * i), 0.8);
    const int chord[] = {76, 79, 84};  // E5 G5 C6, held
    // The top note is louder so that it carries the melody. Gate and release end the chord at
    // 0.98, inside the 1.0 second clip.
    for (int note : chord) MixAt(sound, Brass(MidiToHz(note), 0.5, 0.2), Frames(0.28), note == 84 ? 0.9 : 0.5);
    MixAt(sound, Bell(MidiToHz(96), 0.5, 0.4, {{1.0, 1.0, 1.0}, {2.0, 0.2, 0.5}}), Frames(0.29), 0.18);  // C7 glint
    Fade(sound, 0.0, 0.1);
    return Finish("unlock", std::move(sound), kLength);
}

Clip CoinMany() {
    constexpr double kLength = 0.8;
    Signal sound;
    const int steps[] = {0, 2, 4, 2, 5, 4, 7, 9};  // each coin a little different, trending up
    for (int i = 0; i < 8; ++i) {
        // The i % 3 term makes the spacing uneven, so the coins do not tick like a clock. The
        // first starts are 0, 0.069, 0.138 and 0.195.
        const double start = 0.065 * i + 0.004 * (i % 3);
        Signal coin = Ding(MidiToHz(83 + steps[i]), 0.06, 0.5);
        Fade(coin, 0.0, 0.006);
        // The bound stops a late coin from running past the clip. The last one starts at 0.459 and
        // still has 0.286 left, so at present each gets its full 0.22. It would matter if more
        // coins were added.
        MixAt(coin, Ding(MidiToHz(88 + steps[i]), std::min(0.22, kLength - start - 0.055), 0.28), Frames(0.055));
        MixAt(sound, coin, Frames(start), 1.0 - 0.05 * i);
    }
    Fade(sound, 0.0, 0.08);
    return Finish("coinmany", std::move(sound), kLength);
}

Clip CashIn() {
    constexpr double kLength = 0.5;
    Signal sound;
    // "Ka": the drawer's clunk.
    Signal clunk = Noise(Frames(0.06), 0xca);
    LowPass(clunk, 2200.0);
    LowPass(clunk, 2200.0);
    Multiply(clunk, DecayEnvelope(0.001, 0.05, static_cast<int>(clunk.size())));
    Signal thump = Oscillator(Wave::Sine, ExpSweep(190.0, 90.0, Frames(0.07)));
    Multiply(thump, DecayEnvelope(0.002, 0.07, static_cast<int>(thump.size())));
    MixAt(sound, clunk, 0, 0.9);
    MixAt(sound, thump, 0, 0.6);
    // "Ching": a bright bell with a beating pair of partials, struck with a hiss.
    const int ching = Frames(0.085);
    Signal hiss = Noise(Frames(0.03), 0xc1);
    HighPass(hiss, 4000.0);
    Multiply(hiss, DecayEnvelope(0.001, 0.03, static_cast<int>(hiss.size())));
    MixAt(sound, hiss, ching, 0.35);
    // The partials at 1.995 and 2.005 lie at about 3511 and 3529 Hz, and their difference of 17.6
    // Hz is heard as a shimmer. The bell starts at 0.085 and fills the rest of the clip.
    MixAt(sound, Bell(1760.0, kLength - 0.085, 0.5, {{1.0, 0.8, 1.0}, {1.995, 0.45, 0.7}, {2.005, 0.45, 0.7}, {2.76, 0.3, 0.45}, {5.4, 0.12, 0.25}}),
          ching, 0.75);
    Fade(sound, 0.0, 0.08);
    return Finish("cashin", std::move(sound), kLength);
}

Clip Ground() {
    constexpr double kLength = 0.12;
    const int frames = Frames(kLength);
    Signal sound = Oscillator(Wave::Sine, ExpSweep(130.0, 55.0, frames));
    Signal dust = Noise(frames, 0x6d);
    LowPass(dust, 500.0);
    // Two passes leave only a dull rumble of the noise.
    LowPass(dust, 500.0);
    Multiply(dust, DecayEnvelope(0.002, 0.05, frames));
    MixAt(sound, dust, 0, 1.2);
    Multiply(sound, DecayEnvelope(0.003, 0.16, frames));
    Fade(sound, 0.0, 0.03);
    return Finish("ground", std::move(sound), kLength, -4.5);
}

Clip ClawPick() {
    constexpr double kLength = 0.5;
    const int frames = Frames(kLength);
    // The motor's whirr, spinning up...
    Signal pitch = ExpSweep(85.0, 135.0, frames);
    Signal whirr = Oscillator(Wave::Saw, pitch);
    LowPass(whirr, 900.0);
    // A constant 1 with a wobble serves as a gain curve, moving between about 0.65 and 1.35 at 24
    // Hz.
    Signal flutter = Constant(1.0, frames);
    Wobble(flutter, 24.0, 0.35);
    Multiply(whirr, flutter);
    Signal sound(static_cast<std::size_t>(frames), 0.0f);
    MixAt(sound, whirr, 0, 0.4);
    // ...and the ratchet's teeth clicking past, a little faster as it goes.
    double t = 0.01;
    // The loop is bounded by time and not by count. It gives 12 clicks, the last at about 0.439,
    // and the limit leaves room for a 20 ms click before the clip ends.
    for (int i = 0; t < kLength - 0.03; ++i) {
        const int clickFrames = Frames(0.02);
        Signal click = Oscillator(Wave::Triangle, 1900.0 + 120.0 * (i % 2), clickFrames);
        // The seed changes with i, so each click gets its own noise.
        Signal grit = Noise(clickFrames, 0x7a + static_cast<std::uint32_t>(i));
        HighPass(grit, 2500.0);
        MixAt(click, grit, 0, 0.8);
        Multiply(click, DecayEnvelope(0.0005, 0.012, clickFrames));
        MixAt(sound, click, Frames(t), i % 2 ? 0.55 : 0.75);
        // The step shrinks from 42 ms by 0.6 ms a click. It would reach zero only at i = 70, so
        // the loop is sure to end.
        t += 0.042 - 0.0006 * i;
    }
    // The gate of 0.42 and the release of 0.08 add up to the clip's length.
    Multiply(sound, AdsrEnvelope({.attack = 0.03, .decay = 0.1, .sustain = 0.9, .release = 0.08}, kLength - 0.08, frames));
    return Finish("clawpick", std::move(sound), kLength);
}

// ---- tunes --------------------------------------------------------------------------------------------

// Reads "C5:1 E5:.5 -:.5 F#4:2": pitch (or '-' for a rest) and length in beats, one after another from
// `beat` on. `legato` is the share of each length the note is held.
void Phrase(std::vector<Note>& notes, double beat, std::string_view text, double legato, double velocity = 1.0) {
    while (!text.empty()) {
        const auto space = text.find(' ');
        // Without a further space, find returns npos and substr takes the whole rest, which is how
        // the last token is read.
        const std::string_view token = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
        // Doubled spaces give empty tokens, which are skipped and take no time.
        if (token.empty()) continue;
        const auto colon = token.find(':');
        const std::string_view pitch = token.substr(0, colon);
        // Each token needs its colon and a number after it. A length such as ".5" is read as 0.5.
        const double beats = std::stod(std::string(token.substr(colon + 1)));
        if (pitch != "-") {
            // Semitones above C, indexed by letter from A, because octave numbers change at C.
            // Letters must be capitals from A to G.
            static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
            int midi = kSemitone[pitch[0] - 'A'];
            std::size_t i = 1;
            if (pitch[i] == '#') ++midi, ++i;
            else if (pitch[i] == 'b') --midi, ++i;
            // Octave 4 starts at MIDI 60. C5 gives 0 + 12 * 6 = 72, and F#4 gives 5 + 1 + 12 * 5 =
            // 66.
            midi += 12 * (std::stoi(std::string(pitch.substr(i))) + 1);
            // The note is held for only part of its length, while the position below moves on by
            // all of it. The legato so changes the gaps but not the rhythm.
            notes.push_back({.beat = beat, .beats = beats * legato, .midi = midi, .velocity = velocity});
        }
        beat += beats;
    }
}

// One bar of a bass figure: `pattern` holds (beat, semitones above the root, beats held).
void BassBar(std::vector<Note>& notes, double barBeat, int root, std::initializer_list<std::tuple<double, int, double>> pattern,
             double velocity = 1.0) {
    for (auto [beat, step, beats] : pattern) {
        // The same pattern works for any root: a step of 7 is the fifth above it and 12 the
        // octave.
        notes.push_back({.beat = barBeat + beat, .beats = beats, .midi = root + step, .velocity = velocity});
    }
}

// MIDI numbers by the same octave rule as in Phrase, for example F2 = 5 + 12 * 3 = 41.
constexpr int kF2 = 41, kG2 = 43, kA2 = 45, kC3 = 48;
// The drum numbers follow the General MIDI percussion map.
constexpr int kKick = 36, kSnare = 38, kClap = 39, kHat = 42, kOpenHat = 46, kRim = 37;

Clip MainTune() {
    // Eight bars of four beats are 32 beats, about 16.6 seconds at 116 BPM. The notes of each
    // track have to be laid out within these 32 beats.
    Song song{.bpm = 116.0, .beatsPerBar = 4, .bars = 8, .tracks = {}};

    Track lead{.instrument = Pluck({.triangle = 0.75, .square = 0.25, .brightness = 5.0, .decaySeconds = 1.1, .release = 0.12}),
               .notes = {}, .gain = 0.55, .pan = 0.15};
    // Each call writes one bar, so its lengths must add up to 4, here 0.5 + 0.5 + 1 + 0.5 + 0.5 +
    // 1. A wrong sum would run into the next bar or leave a hole, as each bar's start is given
    // separately.
    Phrase(lead.notes, 0, "C5:.5 E5:.5 G5:1 E5:.5 G5:.5 C6:1", 0.85);
    Phrase(lead.notes, 4, "B5:.5 A5:.5 E5:1 A5:1 -:1", 0.85);
    Phrase(lead.notes, 8, "A5:.5 G5:.5 F5:1 A5:.5 C6:.5 A5:1", 0.85);
    Phrase(lead.notes, 12, "G5:1.5 F5:.5 E5:1 D5:1", 0.85);
    Phrase(lead.notes, 16, "C5:.5 E5:.5 G5:1 E5:.5 G5:.5 C6:1", 0.85);
    Phrase(lead.notes, 20, "D6:.5 C6:.5 A5:1 E5:1 A5:1", 0.85);
    Phrase(lead.notes, 24, "F5:.5 A5:.5 C6:1 B5:.5 G5:.5 D6:1", 0.85);
    Phrase(lead.notes, 28, "C6:1.5 G5:.5 E5:1 G4:1", 0.85);  // the G4 leads back into the top, ringing over it

    // Soft off-beat chords under the tune.
    Track comp{.instrument = Pluck({.triangle = 0.9, .square = 0.1, .brightness = 2.5, .decaySeconds = 0.5, .release = 0.05}),
               .notes = {}, .gain = 0.16, .pan = -0.3};
    // The chords are inverted to stay between MIDI 59 and 69, so the voices move in small steps
    // from bar to bar.
    constexpr std::array<std::array<int, 3>, 8> kChords = {{{60, 64, 67}, {60, 64, 69}, {60, 65, 69}, {59, 62, 67},
                                                           {60, 64, 67}, {60, 64, 69}, {60, 65, 69}, {60, 64, 67}}};
    for (int bar = 0; bar < 8; ++bar) {
        for (double off : {1.5, 3.5}) {
            // A copy, so that the seventh bar can swap its second chord without touching the
            // table.
            std::array<int, 3> chord = kChords[static_cast<std::size_t>(bar)];
            if (bar == 6 && off > 2.0) chord = {59, 62, 67};  // the G half of the F-G bar
            for (int midi : chord) comp.notes.push_back({.beat = bar * 4 + off, .beats = 0.3, .midi = midi, .velocity = 1.0});
        }
    }

    Track bass{.instrument = RoundBass(), .notes = {}, .gain = 0.5, .pan = 0.0};
    const int roots[8] = {kC3, kA2, kF2, kG2, kC3, kA2, kF2, kC3};
    for (int bar = 0; bar < 8; ++bar) {
        // This bar changes chord halfway, so it is written as two halves with their own roots and
        // skips the common figure.
        if (bar == 6) {
            BassBar(bass.notes, 24, kF2, {{0, 0, 0.9}, {1, 7, 0.8}});
            BassBar(bass.notes, 24, kG2, {{2, 0, 0.9}, {3, 7, 0.5}, {3.5, 12, 0.4}});
            continue;
        }
        // The last bar's final note is held into the top of the loop.
        BassBar(bass.notes, bar * 4, roots[bar], {{0, 0, 0.9}, {1.5, 0, 0.4}, {2, 7, 0.9}, {3, 12, bar == 7 ? 1.0 : 0.8}});
    }

    Track drums{.instrument = SoftDrums(), .notes = {}, .gain = 0.5, .pan = 0.0};
    for (int bar = 0; bar < 8; ++bar) {
        const double b = bar * 4;
        for (double k : {0.0, 2.0}) drums.notes.push_back({.beat = b + k, .beats = 0.2, .midi = kKick, .velocity = 0.8});
        for (double s : {1.0, 3.0}) drums.notes.push_back({.beat = b + s, .beats = 0.2, .midi = kSnare, .velocity = 0.45});
        for (int e = 0; e < 8; ++e) {
            // The odd eighths, between the beats, are the louder ones and give the lift.
            drums.notes.push_back({.beat = b + 0.5 * e, .beats = 0.1, .midi = kHat, .velocity = e % 2 ? 0.55 : 0.3});
        }
    }
    // Beat 31.5 is the last eighth of the loop, so the open hat rings towards its restart.
    drums.notes.push_back({.beat = 31.5, .beats = 0.2, .midi = kOpenHat, .velocity = 0.4});

    song.tracks = {std::move(lead), std::move(comp), std::move(bass), std::move(drums)};
    Stereo mix = RenderSong(song);
    // Four tracks add up to an unknown peak, so the level is set after mixing. The track gains
    // only fix the balance between them.
    Normalize(mix, kMusicPeakDb);
    return ToClip("bgmMain", mix, true);
}

Clip ClawTune() {
    // At 124 BPM the 32 beats last about 15.5 seconds.
    Song song{.bpm = 124.0, .beatsPerBar = 4, .bars = 8, .tracks = {}};

    // A short, woody pluck, played staccato for the bounce.
    Track lead{.instrument = Pluck({.triangle = 0.55, .square = 0.45, .brightness = 4.0, .decaySeconds = 0.45, .release = 0.04}),
               .notes = {}, .gain = 0.6, .pan = 0.2};
    // At a legato of 0.55 an eighth sounds for only 0.275 of a beat.
    Phrase(lead.notes, 0, "G5:.5 -:.5 E5:.5 G5:.5 C6:.5 -:.5 G5:.5 E5:.5", 0.55);
    Phrase(lead.notes, 4, "A5:.5 -:.5 F5:.5 A5:.5 C6:.5 -:.5 A5:.5 F5:.5", 0.55);
    Phrase(lead.notes, 8, "G5:.5 E5:.5 G5:.5 C6:.5 E6:1 D6:.5 C6:.5", 0.55);
    Phrase(lead.notes, 12, "B5:.5 -:.5 G5:.5 B5:.5 D6:1 -:1", 0.55);
    Phrase(lead.notes, 16, "G5:.5 -:.5 E5:.5 G5:.5 C6:.5 -:.5 G5:.5 E5:.5", 0.55);
    Phrase(lead.notes, 20, "A5:.5 C6:.5 F6:1 E6:.5 D6:.5 C6:1", 0.55);
    Phrase(lead.notes, 24, "B5:.5 D6:.5 B5:.5 G5:.5 A5:.5 B5:.5 D6:1", 0.55);
    Phrase(lead.notes, 28, "C6:1 G5:.5 E5:.5 C5:1 E5:.5 F5:.5", 0.55);

    // A bell-ish echo of the tune an octave up, quiet, on the off-beats of every other bar.
    Track sparkle{.instrument = Pluck({.triangle = 1.0, .square = 0.0, .brightness = 1.5, .decaySeconds = 0.3, .release = 0.03}),
                  .notes = {}, .gain = 0.14, .pan = -0.4};
    for (int bar = 1; bar < 8; bar += 2) {
        // Starting half a beat into the bar puts the three one-beat notes at 0.5, 1.5 and 2.5,
        // between the beats.
        Phrase(sparkle.notes, bar * 4 + 0.5, bar == 3 || bar == 7 ? "G6:1 D7:1 B6:1" : "C7:1 G6:1 E7:1", 0.3);
    }

    // Octave-bouncing bass on every eighth.
    Track bass{.instrument = RoundBass({.adsr = {.attack = 0.005, .decay = 0.08, .sustain = 0.5, .release = 0.05},
                                        .triangle = 0.45, .cutoffHz = 1100.0}),
               .notes = {}, .gain = 0.5, .pan = 0.0};
    const int roots[8] = {kC3, kF2, kC3, kG2, kC3, kF2, kG2, kC3};
    for (int bar = 0; bar < 8; ++bar) {
        BassBar(bass.notes, bar * 4, roots[bar],
                {{0, 0, 0.35}, {0.5, 12, 0.25}, {1, 7, 0.35}, {1.5, 12, 0.25}, {2, 0, 0.35}, {2.5, 12, 0.25}, {3, 7, 0.35},
                 {3.5, 12, bar == 7 ? 0.5 : 0.25}});  // the last one held into the top of the loop
    }

    Track drums{.instrument = SoftDrums(), .notes = {}, .gain = 0.5, .pan = 0.0};
    for (int bar = 0; bar < 8; ++bar) {
        const double b = bar * 4;
        // Comparing doubles with == works here because k takes its value from the same literal
        // 1.5.
        for (double k : {0.0, 1.5, 2.0}) drums.notes.push_back({.beat = b + k, .beats = 0.2, .midi = kKick, .velocity = k == 1.5 ? 0.55 : 0.8});
        for (double c : {1.0, 3.0}) drums.notes.push_back({.beat = b + c, .beats = 0.2, .midi = kClap, .velocity = 0.45});
        for (int e = 0; e < 8; ++e) {
            // The open hat takes the place of the closed one on the last eighth of each bar.
            drums.notes.push_back({.beat = b + 0.5 * e, .beats = 0.1, .midi = e == 7 ? kOpenHat : kHat, .velocity = e % 2 ? 0.5 : 0.3});
        }
        // A sixteenth before the next bar, in every second bar. In the last bar it falls on beat
        // 31.75 and leads back to the start.
        if (bar % 2 == 1) drums.notes.push_back({.beat = b + 3.75, .beats = 0.1, .midi = kRim, .velocity = 0.5});
    }

    song.tracks = {std::move(lead), std::move(sparkle), std::move(bass), std::move(drums)};
    Stereo mix = RenderSong(song);
    Normalize(mix, kMusicPeakDb);
    return ToClip("bgmClaw", mix, true);
}

}  // namespace

namespace {

// Every effect, in the soundManager's field order.
std::vector<Clip> Effects() {
    using Recipe = Clip (*)();
    static constexpr Recipe kRecipes[] = {Jump,    Coin,   Lose,     Lose2,  Restart, ButtonDown, ButtonUp,
                                          Opening, Unlock, CoinMany, CashIn, Ground,  ClawPick};
    std::vector<Clip> clips;
    for (Recipe make : kRecipes) clips.push_back(make());
    return clips;
}

// Sounds being made in the background since StartMakingSounds, each handed out once.
struct Pending {
    std::mutex mutex;
    bool started = false;
    std::future<std::vector<Clip>> effects;
    std::future<Clip> mainTune, clawTune;
    std::future<void> maker;  // the thread making the effects and the main tune, joined at exit
};
Pending& Made() {
    // A function static is created on first use, and the language makes that creation thread-safe.
    static Pending pending;
    return pending;
}

// Collects a background result, or makes the sound now if there is none. Moving the future out
// under the lock leaves the shared one invalid, so a second caller takes the other path and makes
// its own copy.
template <typename T, typename Make>
T Take(std::future<T>& made, Make make) {
    std::unique_lock lock(Made().mutex);
    if (!made.valid()) {
        lock.unlock();
        return make();
    }
    std::future<T> f = std::move(made);
    lock.unlock();
    // The wait happens after the unlock, so a slow tune does not block callers who want another
    // sound. An exception thrown in the job comes out here.
    return f.get();
}

}  // namespace

void StartMakingSounds() {
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: each sound is made in-line when it is first asked for.
    return;
#endif
    Pending& p = Made();
    std::lock_guard lock(p.mutex);
    if (p.started) return;
    p.started = true;
    // At low priority: the window and the first scene come first; these fill the cores' idle time. The prize
    // room's music is wanted only when that room opens, so it waits for cores nothing else wants.
    using host::platform::ThreadPriority;
    auto at = [](ThreadPriority priority, auto make) {
        return [priority, make = std::move(make)]() mutable {
            host::platform::LowerThisThreadPriority(priority);
            return make();
        };
    };
    // The effects and the main tune, which the first scene takes, one after the other on one thread: on a
    // two-core machine that leaves a core to the window and the first scene, and they are ready long before.
    std::packaged_task<std::vector<Clip>()> effects(Effects);
    std::packaged_task<Clip()> mainTune(MainTune);
    p.effects = effects.get_future();
    p.mainTune = mainTune.get_future();
    p.maker = std::async(std::launch::async,
                         at(ThreadPriority::Low, [effects = std::move(effects), mainTune = std::move(mainTune)]() mutable {
                             effects();
                             mainTune();
                         }));
    p.clawTune = std::async(std::launch::async, at(ThreadPriority::Idle, ClawTune));
}

std::vector<Clip> MakeEffectClips() { return Take(Made().effects, Effects); }

// Only a reference to the shared future is passed, and Take looks at its state under the lock.
Clip MakeMainTune() { return Take(Made().mainTune, MainTune); }

Clip MakeClawTune() { return Take(Made().clawTune, ClawTune); }

}  // namespace content
