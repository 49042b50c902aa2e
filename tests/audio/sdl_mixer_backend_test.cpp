// The SDL_mixer backend on SDL's dummy driver (real mixing, no sound card), and what happens when no
// driver can open: a null result with a reason, never a crash.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "content/sounds/sounds.hpp"
#include "host/audio/backend.hpp"

namespace {

using host::audio::Backend;
using host::audio::Clip;
using host::audio::ClipId;
using host::audio::VoiceId;

// A rising ramp from -2500 to 2450 in steps of 50 that repeats every 100 frames, which is 441 Hz
// at the default rate. Each channel gets the same value, interleaved frame by frame.
Clip Tone(double seconds, int rate = 44100, int channels = 2) {
    Clip clip{.name = "tone", .sampleRate = rate, .channels = channels, .samples = {}, .loop = false};
    const int frames = static_cast<int>(seconds * rate);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) clip.samples.push_back(static_cast<std::int16_t>((i % 100) * 50 - 2500));
    }
    return clip;
}

// Sets SDL_AUDIODRIVER for the lifetime of the object, then puts the old value back.
class ScopedDriver {
public:
    // SDL looks at the variable when its audio is opened, so this object has to exist before the
    // backend is made.
    explicit ScopedDriver(const char* driver) {
        // The old value is copied into a string because the pointer from getenv may no longer be
        // valid after setenv.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedDriver() {
        // The optional tells a variable that was unset from one set to an empty string, so each is
        // restored as it was.
        if (old_) setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> old_;
};

// Polls every 5 ms until the predicate holds or the limit passes. The extra call after the
// deadline keeps a thread that overslept from reporting failure when the condition has become true
// meanwhile. The steady clock keeps the limit unaffected by changes to the system time.
template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pred();
}

class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        audio = host::audio::MakeSdlMixerBackend(&error);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(audio, nullptr) << error;
    }
    // Declared before the backend: the driver is chosen before SetUp opens the device, and the
    // backend is destroyed while the variable is still set.
    ScopedDriver driver{"dummy"};
    std::unique_ptr<Backend> audio;
};

TEST_F(SdlMixerBackendTest, PlaysPausesResumesAndStops) {
    const ClipId clip = audio->Register(Tone(0.5));
    ASSERT_NE(clip, 0u);
    // Looped, so the 0.5 s tone cannot run out by itself between the checks.
    const VoiceId v = audio->Play(clip, 0.8f, true);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(audio->IsPlaying(v));
    EXPECT_FALSE(audio->IsPaused(v));
    audio->Pause(v);
    EXPECT_TRUE(audio->IsPaused(v));
    EXPECT_TRUE(audio->IsPlaying(v));
    audio->Resume(v);
    EXPECT_FALSE(audio->IsPaused(v));
    audio->SetMasterVolume(0.5f);
    audio->Stop(v);
    EXPECT_FALSE(audio->IsPlaying(v));
    EXPECT_FALSE(audio->IsPaused(v));
}

TEST_F(SdlMixerBackendTest, AOneShotEndsButNotWhilePaused) {
    const ClipId clip = audio->Register(Tone(0.3));
    const VoiceId v = audio->Play(clip, 1.0f, false);
    audio->Pause(v);
    std::this_thread::sleep_for(std::chrono::milliseconds(900));  // three times its length
    EXPECT_TRUE(audio->IsPlaying(v));
    EXPECT_TRUE(audio->IsPaused(v));
    audio->Resume(v);
    // 0.3 s of sound is left at most, but mixing runs in real time, so the test polls with a
    // generous limit instead of sleeping for an exact length.
    EXPECT_TRUE(WaitFor([&] { return !audio->IsPlaying(v); }, std::chrono::milliseconds(5000)));
}

TEST_F(SdlMixerBackendTest, StaleHandlesDoNotTouchTheChannelsNewVoice) {
    const ClipId clip = audio->Register(Tone(0.5));
    const VoiceId old = audio->Play(clip, 1.0f, true);
    audio->Stop(old);
    const VoiceId fresh = audio->Play(clip, 1.0f, true);  // the lowest free channel: the same one
    ASSERT_NE(fresh, 0u);
    // The channel is the same but the handle must differ, or the calls with the old handle below
    // would hit the new voice.
    ASSERT_NE(fresh, old);
    audio->Pause(old);
    EXPECT_FALSE(audio->IsPaused(fresh));
    audio->Stop(old);
    EXPECT_TRUE(audio->IsPlaying(fresh));
    EXPECT_FALSE(audio->IsPlaying(old));
    for (VoiceId bogus : {VoiceId{0}, VoiceId{0xffff}, ~VoiceId{0}}) {
        audio->Stop(bogus);
        audio->Resume(bogus);
        EXPECT_FALSE(audio->IsPlaying(bogus));
    }
    EXPECT_TRUE(audio->IsPlaying(fresh));
}

TEST_F(SdlMixerBackendTest, ThirtyTwoChannelsThenNone) {
    const ClipId clip = audio->Register(Tone(0.2));
    VoiceId first = 0;
    for (int i = 0; i < host::audio::kChannels; ++i) {
        // Looping keeps the 0.2 s tones from ending and freeing channels while the rest are being
        // filled.
        const VoiceId v = audio->Play(clip, 1.0f, true);
        ASSERT_NE(v, 0u) << i;
        if (i == 0) first = v;
    }
    EXPECT_EQ(audio->Play(clip, 1.0f, true), 0u);
    // Stopping has to free the channel at once: the next Play follows without any wait.
    audio->Stop(first);
    EXPECT_NE(audio->Play(clip, 1.0f, true), 0u);
}

TEST_F(SdlMixerBackendTest, ConvertsOtherFormatsAndRejectsBrokenClips) {
    // A mono clip at half the usual rate is accepted as it is; the caller does not have to convert
    // it first.
    EXPECT_NE(audio->Register(Tone(0.1, 22050, 1)), 0u);
    EXPECT_EQ(audio->Register(Clip{}), 0u);
    Clip bad = Tone(0.1);
    // The 8820 samples still divide evenly into 1470 frames of six, so the refusal comes from the
    // channel count and not from a partial frame.
    bad.channels = 6;
    EXPECT_EQ(audio->Register(bad), 0u);
    EXPECT_EQ(audio->Play(0, 1.0f, false), 0u);
    EXPECT_EQ(audio->Play(1234, 1.0f, false), 0u);
}

// Thirteen effects and two tunes make fifteen voices, which fit into the 32 channels at the same
// time.
TEST_F(SdlMixerBackendTest, TakesEveryGameClipAndPlaysThemTogether) {
    std::vector<Clip> clips = content::MakeEffectClips();
    clips.push_back(content::MakeMainTune());
    clips.push_back(content::MakeClawTune());
    std::vector<VoiceId> voices;
    for (const Clip& clip : clips) {
        const ClipId id = audio->Register(clip);
        ASSERT_NE(id, 0u) << clip.name;
        voices.push_back(audio->Play(id, clip.loop ? 0.45f : 1.0f, clip.loop));
        EXPECT_NE(voices.back(), 0u) << clip.name;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The claw tune was added last, so it is the last voice. The others are not checked here,
    // because an effect shorter than the 100 ms wait may have ended.
    EXPECT_TRUE(audio->IsPlaying(voices.back()));  // a tune loops on
    // Some of these voices may have ended already, so this also stops handles that are no longer
    // live.
    for (VoiceId v : voices) audio->Stop(v);
    for (VoiceId v : voices) EXPECT_FALSE(audio->IsPlaying(v));
}

TEST_F(SdlMixerBackendTest, OnlyOneAtATime) {
    std::string error;
    EXPECT_EQ(host::audio::MakeSdlMixerBackend(&error), nullptr);
    EXPECT_FALSE(error.empty());
    // Destroying the first backend releases the claim, and making a new one works again in the
    // same process.
    audio.reset();
    EXPECT_NE(host::audio::MakeSdlMixerBackend(&error), nullptr) << error;
}

TEST(SdlMixerBackendNoDevice, ReturnsNullWithAReason) {
    {
        // The inner block ends this object's life before the next one is created, so the later one
        // saves the original value and not "nonexistent".
        ScopedDriver driver("nonexistent");
        std::string error;
        EXPECT_EQ(host::audio::MakeSdlMixerBackend(&error), nullptr);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(host::audio::MakeSdlMixerBackend(nullptr), nullptr);  // no reason wanted: still fine
    }
    // Nothing is left half-open: a working driver opens afterwards.
    ScopedDriver driver("dummy");
    std::string error;
    EXPECT_NE(host::audio::MakeSdlMixerBackend(&error), nullptr) << error;
}

}  // namespace
