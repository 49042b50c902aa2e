// The game's sound content: every effect is there, audible, unclipped, click-free and about as long as
// it should be; the tunes loop without a seam; everything comes out the same on every run, made in the
// background or in-line.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/sounds/sounds.hpp"
#include "measure.hpp"

namespace {

using audio_test::Channel;
using host::audio::Clip;

// Both bounds are inclusive.
struct Expected {
    double minSeconds, maxSeconds;
};

// Built once, on the first call. It also serves as the full list of effect names: a new effect
// needs an entry here, or the count check fails and the lookup by name throws.
const std::map<std::string, Expected>& ExpectedEffects() {
    static const std::map<std::string, Expected> effects = {
        {"jump", {0.15, 0.22}},     {"coin", {0.2, 0.3}},        {"lose", {0.6, 0.8}},
        {"lose2", {0.25, 0.35}},    {"restart", {0.35, 0.45}},   {"buttondown", {0.04, 0.06}},
        {"buttonup", {0.05, 0.07}}, {"opening", {0.5, 0.7}},     {"unlock", {0.9, 1.1}},
        {"coinmany", {0.7, 0.9}},   {"cashin", {0.45, 0.55}},    {"ground", {0.1, 0.14}},
        {"clawpick", {0.45, 0.55}},
    };
    return effects;
}

class SoundsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Taken from the background makers, as the game takes them; OutputIsTheSameEveryRun makes them again
        // in-line, so the two ways must agree.
        content::StartMakingSounds();
        effects_ = new std::vector<Clip>(content::MakeEffectClips());
        mainTune_ = new Clip(content::MakeMainTune());
        clawTune_ = new Clip(content::MakeClawTune());
    }
    static void TearDownTestSuite() {
        delete effects_;
        delete mainTune_;
        delete clawTune_;
    }
    static std::vector<Clip>* effects_;
    static Clip* mainTune_;
    static Clip* clawTune_;
};
// Static data members that are not inline need a definition outside the class; they stay null
// until SetUpTestSuite runs.
std::vector<Clip>* SoundsTest::effects_ = nullptr;
Clip* SoundsTest::mainTune_ = nullptr;
Clip* SoundsTest::clawTune_ = nullptr;

TEST_F(SoundsTest, EveryEffectExistsOnceWithItsName) {
    std::map<std::string, int> seen;
    for (const Clip& clip : *effects_) ++seen[clip.name];
    // Equal sizes together with a count of 1 for each expected name rule out missing, extra and
    // duplicate effects. A missing name would read as 0 below.
    ASSERT_EQ(seen.size(), ExpectedEffects().size());
    for (const auto& [name, expected] : ExpectedEffects()) EXPECT_EQ(seen[name], 1) << name;
}

TEST_F(SoundsTest, EffectsAreAudibleUnclippedClickFreeAndTheRightLength) {
    for (const Clip& clip : *effects_) {
        SCOPED_TRACE(clip.name);
        ASSERT_TRUE(clip.Valid());
        EXPECT_EQ(clip.sampleRate, 44100);
        EXPECT_EQ(clip.channels, 2);
        EXPECT_FALSE(clip.loop);
        // at() throws on an unknown name instead of inserting an entry with zero bounds.
        const Expected& expected = ExpectedEffects().at(clip.name);
        EXPECT_GE(clip.Seconds(), expected.minSeconds);
        EXPECT_LE(clip.Seconds(), expected.maxSeconds);

        const std::vector<float> x = Channel(clip, 0);
        const float peak = audio_test::Peak(x);
        // Normalised with headroom: loud enough to hear, never at full scale.
        EXPECT_GT(peak, 0.4f);
        EXPECT_LT(peak, 0.75f);
        EXPECT_GT(audio_test::Rms(x), 0.03);
        // Starts from and returns to silence: the first and last samples are ~0 and the edges are quiet.
        const std::size_t ms = 44;
        EXPECT_LT(std::abs(x.front()), 0.005f);
        EXPECT_LT(std::abs(x.back()), 0.005f);
        EXPECT_LT(audio_test::Peak(x, 0, ms / 4), 0.1f) << "first quarter millisecond";
        EXPECT_LT(audio_test::Peak(x, x.size() - 2 * ms), 0.1f) << "last two milliseconds";
        // Effects are mono in both channels.
        EXPECT_EQ(x, Channel(clip, 1));
    }
}

TEST_F(SoundsTest, TunesLoopSeamlesslyAndSitBelowTheEffects) {
    for (const Clip* tune : {mainTune_, clawTune_}) {
        SCOPED_TRACE(tune->name);
        ASSERT_TRUE(tune->Valid());
        EXPECT_TRUE(tune->loop);
        EXPECT_GT(tune->Seconds(), 12.0);
        EXPECT_LT(tune->Seconds(), 20.0);
        // Each channel is measured by itself, because a jump on one side could be hidden by a
        // smooth other side.
        for (int channel = 0; channel < 2; ++channel) {
            const std::vector<float> x = Channel(*tune, channel);
            // The step from the last sample back to the first may be at most about four times the
            // average step around it; a tail cut off at the end would exceed that.
            EXPECT_LT(audio_test::LoopSeam(x), 4.0) << "channel " << channel;
            EXPECT_GT(audio_test::Peak(x), 0.3f);
            EXPECT_LT(audio_test::Peak(x), 0.55f);
            EXPECT_GT(audio_test::Rms(x), 0.03);
        }
    }
    EXPECT_EQ(mainTune_->name, "bgmMain");
    EXPECT_EQ(clawTune_->name, "bgmClaw");
}

TEST_F(SoundsTest, TheTwoTunesDiffer) {
    const std::vector<float> a = Channel(*mainTune_, 0), b = Channel(*clawTune_, 0);
    // The tunes may differ in length, so the comparison covers the part they share.
    const std::size_t n = std::min(a.size(), b.size());
    double diff = 0.0, energy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        // The sum of (a-b)^2 equals the energy minus twice the sum of a*b, so the ratio drops as
        // the tunes grow alike. A copy at half volume gives 0.25 / 1.25 = 0.2 and fails as well.
        diff += (a[i] - b[i]) * (a[i] - b[i]);
        energy += a[i] * a[i] + b[i] * b[i];
    }
    // Uncorrelated signals give about 1; a copy gives 0.
    EXPECT_GT(diff / energy, 0.5);
}

TEST_F(SoundsTest, OutputIsTheSameEveryRunAndOnEveryThread) {
    const std::vector<Clip> again = content::MakeEffectClips();
    ASSERT_EQ(again.size(), effects_->size());
    for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].samples, (*effects_)[i].samples) << again[i].name;
    EXPECT_EQ(content::MakeMainTune().samples, mainTune_->samples);
    EXPECT_EQ(content::MakeClawTune().samples, clawTune_->samples);
}

}  // namespace
