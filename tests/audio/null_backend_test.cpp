// The silent backend: it records what was asked, keeps each voice's place while paused, ends one-shots
// after their length, and treats stale handles as harmless.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/audio/audio_source.hpp"
#include "host/audio/null_backend.hpp"
#include "host/runtime.hpp"

namespace {

using host::audio::Clip;
using host::audio::ClipId;
using host::audio::NullBackend;
using host::audio::VoiceId;
using Kind = NullBackend::Event::Kind;

// At 1000 Hz one frame lasts one millisecond, so 0.5 s becomes 500 frames and 1000 interleaved
// zeros. The factor 2 is the channel count and has to match .channels.
Clip Silence(std::string name, double seconds) {
    Clip clip{.name = std::move(name), .sampleRate = 1000, .channels = 2, .samples = {}, .loop = false};
    clip.samples.assign(static_cast<std::size_t>(seconds * 1000) * 2, 0);
    return clip;
}

// gtest builds a new fixture for each test, so the clock, the event list and the voices start
// fresh. The backend has to be declared before the two ids, because members are initialised in
// declaration order and their initialisers call Register on it.
class NullBackendTest : public ::testing::Test {
protected:
    NullBackend audio;
    ClipId jump = audio.Register(Silence("jump", 0.5));
    ClipId music = audio.Register(Silence("music", 2.0));
};

// 0 is the failure result of both Register and Play. A refused Play leaves no event behind, which
// the last check confirms.
TEST_F(NullBackendTest, RejectsEmptyClipsAndUnknownIds) {
    EXPECT_EQ(audio.Register(Clip{}), 0u);
    Clip odd = Silence("odd", 0.1);
    // 0.1 s gives 200 samples; this 201st makes a count that two channels do not divide.
    odd.samples.push_back(0);  // half a frame
    EXPECT_EQ(audio.Register(odd), 0u);
    EXPECT_EQ(audio.Play(0, 1.0f, false), 0u);
    EXPECT_EQ(audio.Play(99, 1.0f, false), 0u);
    EXPECT_TRUE(audio.TakeEvents().empty());
}

// The clip is 0.5 s long. It starts at 1.0, plays 0.2 s, stands still from 1.2 to 6.2, plays
// another 0.2 s up to 6.4 and has 0.1 s left, so it ends at 6.5.
TEST_F(NullBackendTest, PauseKeepsThePlaceAndResumeContinuesToTheEnd) {
    audio.Advance(1.0);
    const VoiceId v = audio.Play(jump, 1.7f, false);
    ASSERT_NE(v, 0u);
    audio.Advance(0.2);
    audio.Pause(v);
    audio.Pause(v);  // already paused: nothing new
    audio.Advance(5.0);
    // A paused voice counts as playing too: IsPlaying tells whether the voice is still alive, not
    // whether it is moving.
    EXPECT_TRUE(audio.IsPlaying(v));
    EXPECT_TRUE(audio.IsPaused(v));
    EXPECT_DOUBLE_EQ(audio.Position(v), 0.2);
    audio.Resume(v);
    audio.Advance(0.2);
    EXPECT_FALSE(audio.IsPaused(v));
    EXPECT_NEAR(audio.Position(v), 0.4, 1e-9);
    audio.Advance(0.25);  // runs out 0.1 s into this step
    EXPECT_FALSE(audio.IsPlaying(v));
    EXPECT_EQ(audio.ActiveVoices(), 0);

    const auto events = audio.TakeEvents();
    // Four events from five calls and one natural end, since the second Pause and the queries add
    // nothing.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, Kind::Play);
    EXPECT_EQ(events[0].clip, "jump");
    EXPECT_EQ(events[0].voice, v);
    EXPECT_FLOAT_EQ(events[0].volume, 1.0f);  // clamped
    EXPECT_DOUBLE_EQ(events[0].time, 1.0);
    EXPECT_EQ(events[1].kind, Kind::Pause);
    EXPECT_DOUBLE_EQ(events[1].time, 1.2);
    EXPECT_EQ(events[2].kind, Kind::Resume);
    EXPECT_DOUBLE_EQ(events[2].time, 6.2);
    EXPECT_EQ(events[3].kind, Kind::End);
    // The end carries the moment the clip ran out, not the end of the step, which would be 6.65.
    EXPECT_NEAR(events[3].time, 6.5, 1e-9);
    EXPECT_TRUE(audio.TakeEvents().empty());
}

TEST_F(NullBackendTest, LoopingVoicesWrapUntilStopped) {
    const VoiceId v = audio.Play(music, 0.45f, true);
    // 4.5 s over a 2 s clip is two full wraps and 0.5 s more. Wrapping logs nothing, so the list
    // below holds just the Play and the Stop.
    audio.Advance(4.5);
    EXPECT_TRUE(audio.IsPlaying(v));
    EXPECT_NEAR(audio.Position(v), 0.5, 1e-9);
    audio.Stop(v);
    EXPECT_FALSE(audio.IsPlaying(v));
    const auto events = audio.TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].loop);
    EXPECT_FLOAT_EQ(events[0].volume, 0.45f);
    EXPECT_EQ(events[1].kind, Kind::Stop);
    EXPECT_EQ(events[1].clip, "music");
}

// A handle stands for one play, not for a channel. Once the channel has a new voice, calls with
// the old handle must neither change that voice nor log an event.
TEST_F(NullBackendTest, StaleHandlesAreHarmlessWhenTheChannelIsReused) {
    const VoiceId old = audio.Play(jump, 1.0f, false);
    audio.Stop(old);
    const VoiceId fresh = audio.Play(music, 1.0f, true);  // lands on the same channel
    ASSERT_NE(fresh, old);
    // Drops the Play, Stop and Play logged so far, so that the later emptiness check covers just
    // the stale calls.
    audio.TakeEvents();
    audio.Pause(old);
    audio.Stop(old);
    audio.Resume(old);
    EXPECT_FALSE(audio.IsPlaying(old));
    EXPECT_TRUE(audio.IsPlaying(fresh));
    EXPECT_FALSE(audio.IsPaused(fresh));
    EXPECT_TRUE(audio.TakeEvents().empty());
    // 0 and garbage handles too.
    for (VoiceId bogus : {VoiceId{0}, VoiceId{0xffff}, ~VoiceId{0}}) {
        audio.Stop(bogus);
        EXPECT_FALSE(audio.IsPlaying(bogus));
    }
    EXPECT_TRUE(audio.IsPlaying(fresh));
}

TEST_F(NullBackendTest, RunsOutOfChannelsAndFreesThemAsVoicesEnd) {
    for (int i = 0; i < host::audio::kChannels; ++i) ASSERT_NE(audio.Play(jump, 1.0f, false), 0u) << i;
    EXPECT_EQ(audio.Play(jump, 1.0f, false), 0u);
    // Exactly the length of the clip: a voice ends when its position reaches the length, without
    // having to pass it, and its channel is free for the next Play.
    audio.Advance(0.5);
    EXPECT_EQ(audio.ActiveVoices(), 0);
    EXPECT_NE(audio.Play(jump, 1.0f, false), 0u);
}

// The longer voice is started first, so reporting ends in start order would give 2.0 before 0.5.
// One 3 s step covers both ends, and they must still come out sorted by time.
TEST_F(NullBackendTest, EndsInsideOneStepComeOutInTimeOrder) {
    const VoiceId longer = audio.Play(music, 1.0f, false);
    const VoiceId shorter = audio.Play(jump, 1.0f, false);
    audio.TakeEvents();
    audio.Advance(3.0);
    const auto events = audio.TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].voice, shorter);
    EXPECT_NEAR(events[0].time, 0.5, 1e-9);
    EXPECT_EQ(events[1].voice, longer);
    EXPECT_NEAR(events[1].time, 2.0, 1e-9);
}

TEST_F(NullBackendTest, MasterVolumeIsClamped) {
    audio.SetMasterVolume(0.3f);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.3f);
    // Out of range means set to the nearest bound, not ignored; ignoring it would leave 0.3.
    audio.SetMasterVolume(-2.0f);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.0f);
}

}  // namespace

// A game that nobody takes events from (headless, or no device) must not grow: only the latest window stays.
TEST(NullBackendWindow, KeepsOnlyTheLatestEvents) {
    NullBackend audio;
    const ClipId blip = audio.Register(Silence("blip", 0.01));
    // Three windows of plays log six windows of events, so five windows' worth must be counted as
    // dropped.
    const std::size_t plays = NullBackend::kEventWindow * 3;
    for (std::size_t i = 0; i < plays; ++i) {
        audio.Play(blip, 1.0f, false);
        // The step is longer than the 0.01 s clip, so the voice has ended and given back its
        // channel before the next Play; otherwise the channels would run out.
        audio.Advance(0.02);  // each one ends: two events per play
    }
    const auto events = audio.TakeEvents();
    ASSERT_EQ(events.size(), NullBackend::kEventWindow);
    EXPECT_EQ(audio.DroppedEvents(), 2 * plays - NullBackend::kEventWindow);
    // The newest event is the End of the last play, which shows that the oldest events are the
    // ones discarded.
    EXPECT_EQ(events.back().kind, Kind::End);
    // Times would jump backwards if the window were handed out starting from the wrong event.
    EXPECT_TRUE(std::is_sorted(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; }));
    EXPECT_TRUE(audio.TakeEvents().empty());
}


// The bridge's record of what was played is bounded the same way.
TEST(NullBackendWindow, ThePlayedRecordKeepsOnlyTheLatestPlays) {
    // The runtime is declared first so that it is destroyed after the audio system that was given
    // it.
    host::Runtime rt;
    host::AudioSystem audio(rt, /*useDevice=*/false);
    auto blip = std::make_shared<const Clip>(Silence("blip", 0.01));
    for (std::size_t i = 0; i < host::AudioSystem::kPlayedWindow * 3; ++i) {
        audio.Play(blip, 1.0f, false, true);
        audio.LateFrame(0.02f);
    }
    // Three windows of plays leave exactly one window, and taking the record empties it.
    EXPECT_EQ(audio.TakePlayed().size(), host::AudioSystem::kPlayedWindow);
    EXPECT_TRUE(audio.TakePlayed().empty());
}
