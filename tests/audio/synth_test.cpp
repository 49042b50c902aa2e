// Synth building blocks: pitches come out at the asked frequency, envelopes and filters do what they say,
// and the sequencer's loops are whole bars with tails folded back to the start.
#include <gtest/gtest.h>

#include <cmath>

#include "host/audio/synth.hpp"
#include "measure.hpp"

namespace {

using namespace host::audio::synth;

// A plain wave crosses zero twice per cycle, so a tone of f Hz gives about 2 * f.
double Crossings(const Signal& s) { return audio_test::ZeroCrossingRate(s, 0, s.size(), kSampleRate); }

TEST(Synth, OscillatorsRunAtTheirFrequencyAndStartAtZero) {
    for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Saw}) {
        SCOPED_TRACE(static_cast<int>(wave));
        // As many frames as the sample rate is one second, so about 882 crossings are expected;
        // the tolerance covers crossings lost at the ends or in the quiet band.
        const Signal s = Oscillator(wave, 441.0, kSampleRate);
        EXPECT_NEAR(Crossings(s), 2 * 441.0, 4.0);
        EXPECT_LE(Peak(s), 1.01f);
        EXPECT_GT(Peak(s), 0.9f);
        // A square wave jumps between its two levels and has no zero to start from.
        if (wave != Wave::Square) {
            EXPECT_NEAR(s[0], 0.0f, 1e-6f);
        }
    }
}

TEST(Synth, ExpSweepGlidesByEqualRatios) {
    // With 1001 points, index 500 is the exact middle: 100 * sqrt(4) = 200, where a linear glide
    // would give 250.
    const Signal f = ExpSweep(100.0, 400.0, 1001);
    EXPECT_FLOAT_EQ(f.front(), 100.0f);
    EXPECT_NEAR(f.back(), 400.0f, 0.01f);
    EXPECT_NEAR(f[500], 200.0f, 0.01f);  // halfway in time is halfway in octaves
    const Signal up = Oscillator(Wave::Sine, ExpSweep(200.0, 800.0, kSampleRate));
    const std::size_t third = up.size() / 3;
    // Over two octaves, a point in the last third is 4^(2/3), about 2.5 times, higher than the
    // matching point in the first third, so a factor of 2 leaves some room.
    EXPECT_GT(audio_test::ZeroCrossingRate(up, 2 * third, up.size(), kSampleRate),
              2.0 * audio_test::ZeroCrossingRate(up, 0, third, kSampleRate));
}

TEST(Synth, EnvelopesRiseFallAndEndSilent) {
    const Signal decay = DecayEnvelope(0.01, 0.5, Frames(1.0));
    EXPECT_FLOAT_EQ(decay[0], 0.0f);
    EXPECT_NEAR(decay[static_cast<std::size_t>(Frames(0.01))], 1.0f, 1e-3f);
    // The decay time counts from the end of the attack, hence 0.01 + 0.5.
    EXPECT_NEAR(decay[static_cast<std::size_t>(Frames(0.51))], 0.001f, 1e-4f);  // -60 dB at the decay time

    // The note is held for 0.3 s of a 0.5 s buffer. 0.2 s lies in the sustain, 0.35 s halfway
    // through the release, and 0.41 s just after it, where the value must be exactly 0.
    const Signal adsr = AdsrEnvelope({.attack = 0.01, .decay = 0.05, .sustain = 0.5, .release = 0.1}, 0.3, Frames(0.5));
    EXPECT_FLOAT_EQ(adsr[0], 0.0f);
    EXPECT_NEAR(adsr[static_cast<std::size_t>(Frames(0.2))], 0.5f, 0.01f);
    EXPECT_GT(adsr[static_cast<std::size_t>(Frames(0.35))], 0.0f);
    EXPECT_FLOAT_EQ(adsr[static_cast<std::size_t>(Frames(0.41))], 0.0f);
}

TEST(Synth, FiltersPassTheirBandAndCutTheOther) {
    // The input peaks at about 1, so the peak after filtering is the gain. The first 0.25 s is
    // skipped to let the filter's start-up settle.
    auto gainAt = [](double hz, auto filter) {
        Signal s = Oscillator(Wave::Sine, hz, Frames(0.5));
        filter(s);
        return audio_test::Peak(std::vector<float>(s.begin() + Frames(0.25), s.end()));
    };
    auto low = [](Signal& s) { LowPass(s, 500.0); };
    auto high = [](Signal& s) { HighPass(s, 500.0); };
    EXPECT_GT(gainAt(50.0, low), 0.95f);
    EXPECT_LT(gainAt(8000.0, low), 0.1f);
    // 50 Hz is a tenth of the cutoff, where even a gentle one-pole high-pass lets through about
    // 0.1.
    EXPECT_LT(gainAt(50.0, high), 0.15f);
    EXPECT_GT(gainAt(8000.0, high), 0.95f);
    EXPECT_NEAR(gainAt(500.0, low), 0.707f, 0.05f);  // -3 dB at the cutoff
}

TEST(Synth, NoiseIsSeeded) {
    EXPECT_EQ(Noise(1000, 7), Noise(1000, 7));
    EXPECT_NE(Noise(1000, 7), Noise(1000, 8));
    EXPECT_LE(Peak(Noise(10000, 3)), 1.0f);
    EXPECT_GT(Peak(Noise(10000, 3)), 0.9f);
}

TEST(Synth, MixFadeNormalizeAndConvert) {
    Signal s;
    // Mixing past the end grows the empty signal to 5 + 10 = 15 samples. The gap before the offset
    // is zero, and 0.5 * 2.0 gives 1.0 from index 5 on.
    MixAt(s, Constant(0.5, 10), 5, 2.0);
    ASSERT_EQ(s.size(), 15u);
    EXPECT_EQ(s[4], 0.0f);
    EXPECT_EQ(s[5], 1.0f);
    // No fade in, and a fade out over the last five samples. The ones at 5 to 9 stay at 1.0, so
    // the peak is still 1 when Normalize runs.
    Fade(s, 0.0, 5.0 / kSampleRate);
    EXPECT_EQ(s.back(), 0.0f);
    // -6.0206 dB is a factor of 0.5.
    Normalize(s, -6.0206);
    EXPECT_NEAR(Peak(s), 0.5f, 1e-4f);

    Stereo st;
    MixAt(st, Constant(1.0, 4), 0, 1.0, -1.0);  // hard left
    EXPECT_NEAR(st.left[0], 1.0f, 1e-6f);
    EXPECT_NEAR(st.right[0], 0.0f, 1e-6f);

    const host::audio::Clip clip = ToClip("x", Signal{0.0f, 1.0f, -1.0f, 2.0f, -3.0f});
    EXPECT_EQ(clip.channels, 2);
    // Each mono sample appears twice, once per channel. Values beyond full scale are clamped, and
    // the scale is symmetric: -1 becomes -32767.
    EXPECT_EQ(clip.samples, (std::vector<std::int16_t>{0, 0, 32767, 32767, -32767, -32767, 32767, 32767, -32767, -32767}));
}

TEST(Synth, WrapLoopFoldsTailsOntoTheStart) {
    Signal s = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Sample i is added at i % 4 and the signal shrinks to four samples. A tail longer than the
    // loop wraps more than once, as 9 and 10 do here.
    WrapLoop(s, 4);
    EXPECT_EQ(s, (Signal{1 + 5 + 9, 2 + 6 + 10, 3 + 7, 4 + 8}));
}

TEST(Synth, SongsAreWholeBarsWithTailsWrappedAndNotesReused) {
    // Captured by reference, so the count stays shared when the track is copied into the song.
    int renders = 0;
    Track beep{.instrument =
                   [&renders](const NoteOn& on) {
                       ++renders;
                       // At 120 bpm, 0.9 beats hold for 0.45 s; the extra 0.2 s makes room for the
                       // release.
                       Signal s = Oscillator(Wave::Sine, on.hz, Frames(on.gateSeconds + 0.2));
                       Multiply(s, AdsrEnvelope({.attack = 0.005, .decay = 0.05, .sustain = 0.8, .release = 0.2}, on.gateSeconds,
                                                static_cast<int>(s.size())));
                       return s;
                   },
               .notes = {},
               .gain = 1.0,
               .pan = 0.0};
    // One note on every beat, the last one ringing over the loop point.
    for (int beat = 0; beat < 8; ++beat) beep.notes.push_back({.beat = double(beat), .beats = 0.9, .midi = 71, .velocity = 1.0});
    // Two bars of four beats at 0.5 s a beat make a loop of 4.0 s.
    Song song{.bpm = 120.0, .beatsPerBar = 4, .bars = 2, .tracks = {beep}};
    EXPECT_EQ(LoopFrames(song), Frames(4.0));
    const Stereo out = RenderSong(song);
    EXPECT_EQ(out.Frames(), Frames(4.0));
    // The eight notes differ only in their beat, so one render serves them all.
    EXPECT_EQ(renders, 1);
    EXPECT_LT(audio_test::LoopSeam(out.left), 3.0);

    // A lone note on the last beat: its release rings on at the start of the loop, continuing the end.
    song.tracks[0].notes = {{.beat = 7.0, .beats = 0.9, .midi = 71, .velocity = 1.0}};
    // Beat 7 starts at 3.5 s and is held until 3.95 s, and its release ends at 4.15 s, so 0.15 s
    // folds over to the start.
    const Stereo lone = RenderSong(song);
    EXPECT_GT(audio_test::Peak(lone.left, 0, static_cast<std::size_t>(Frames(0.05))), 0.1f);
    // Between the folded tail and the note itself nothing is mixed in, so the level is exactly 0.
    EXPECT_EQ(audio_test::Peak(lone.left, static_cast<std::size_t>(Frames(0.2)), static_cast<std::size_t>(Frames(3.5))), 0.0f);
    EXPECT_LT(audio_test::LoopSeam(lone.left), 3.0);
}

TEST(Synth, InstrumentsStartSilentAndEndSilent) {
    for (const Instrument& instrument : {Pluck(), RoundBass(), SoftDrums()}) {
        for (int midi : {36, 38, 39, 42, 46, 60}) {
            const Signal s = instrument({.midi = midi, .hz = MidiToHz(midi), .gateSeconds = 0.3, .velocity = 1.0});
            // Fatal, because front() and back() on an empty signal are undefined.
            ASSERT_FALSE(s.empty());
            EXPECT_LT(std::abs(s.front()), 0.01f) << midi;
            EXPECT_LT(std::abs(s.back()), 0.01f) << midi;
            // Without this, an instrument that returned pure silence would pass both edge checks.
            EXPECT_GT(Peak(s), 0.05f) << midi;
        }
    }
}

}  // namespace
