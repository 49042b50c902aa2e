// The sound players on the silent recording backend: effects and the mute flag, the main music's mute rules,
// the prize room's hand-over and the single instances.
#include "keeper_fixture.hpp"

namespace keepertest {
namespace {

using game::GameDataObj;

struct AudioTest : KeeperFixture {
    game::soundManager& Effects() { return *Find<game::soundManager>("soundManager"); }
    game::bgmManager& Music() { return *Find<game::bgmManager>("bgmManager"); }
    host::AudioSource& MusicSource() { return *rt->Find("bgmManager")->GetComponent<host::AudioSource>(); }
    // "playing", "paused" or "not started".
    static std::string State(const host::AudioSource& s) {
        return s.isPlaying() ? "playing" : s.isPaused() ? "paused" : "not started";
    }
    std::vector<std::string> Played(bool oneShots) {
        std::vector<std::string> out;
        for (auto& p : audio->TakePlayed())
            if (p.oneShot == oneShots) out.push_back(p.clip);
        return out;
    }
};

TEST_F(AudioTest, EffectsPlayAsOneShotsUnlessSoundIsMuted) {
    Boot();
    audio->TakePlayed();
    game::soundManager& s = Effects();
    GameDataObj::isMuteSound = 1;
    s.PlaySound(s.jump);
    EXPECT_TRUE(Played(true).empty());
    GameDataObj::isMuteSound = 0;  // no other call needed
    s.PlaySound(s.restart);
    s.PlaySound(s.jump);
    s.PlaySound(s.jump);  // overlapping one-shots
    EXPECT_EQ(Played(true), (std::vector<std::string>{"restart", "jump", "jump"}));
    // Every effect field holds its own clip.
    for (const host::AudioClip* c : {&s.jump, &s.coin, &s.lose, &s.lose2, &s.restart, &s.buttondown, &s.buttonup,
                                     &s.opening, &s.unlock, &s.coinmany, &s.cashin, &s.ground, &s.clawpick})
        ASSERT_TRUE(*c);
    EXPECT_EQ(s.clawpick->name, "clawpick");
}

TEST_F(AudioTest, MainMusicHonoursTheMuteFlagOnlyInPauseAndUnpause) {
    Boot();
    game::bgmManager& m = Music();
    EXPECT_EQ(State(MusicSource()), "playing");
    EXPECT_EQ(MusicSource().clip->name, "bgmMain");
    EXPECT_TRUE(MusicSource().loop);
    EXPECT_LT(MusicSource().volume, 1.0f);

    GameDataObj::isMuteMusic = 1;
    m.PauseBgm();
    EXPECT_EQ(State(MusicSource()), "playing");
    m.Mute();
    EXPECT_EQ(State(MusicSource()), "paused");
    m.UnpauseBgm();
    EXPECT_EQ(State(MusicSource()), "paused");
    m.Unmute();
    EXPECT_EQ(State(MusicSource()), "playing");

    GameDataObj::isMuteMusic = 0;
    m.PauseBgm();
    EXPECT_EQ(State(MusicSource()), "paused");
    m.UnpauseBgm();
    EXPECT_EQ(State(MusicSource()), "playing");
    EXPECT_EQ(Played(false), (std::vector<std::string>{"bgmMain"}));  // resumed, never restarted
}

TEST_F(AudioTest, LaunchedWithMusicMutedStartsSilentUntilUnmute) {
    host::platform::Prefs().SetInt("isMuteMusic", 1);
    Boot();
    EXPECT_EQ(GameDataObj::isMuteMusic, 1);
    EXPECT_EQ(State(MusicSource()), "not started");
    Music().UnpauseBgm();
    EXPECT_EQ(State(MusicSource()), "not started");
    Music().Unmute();
    EXPECT_EQ(State(MusicSource()), "playing");
}

TEST_F(AudioTest, ThePrizeRoomPausesTheMainMusicAndHandsBackOnlyByAButton) {
    Boot();
    rt->LoadSceneNow("price");
    Frames(1);
    auto* claw = Find<game::clawBgmManager>("clawBgmManager");
    ASSERT_NE(claw, nullptr);
    EXPECT_EQ(claw->bgmManager.get(), &Music());
    host::AudioSource& clawSource = *rt->Find("clawBgmManager")->GetComponent<host::AudioSource>();
    EXPECT_EQ(State(clawSource), "playing");
    EXPECT_EQ(clawSource.clip->name, "bgmClaw");
    EXPECT_EQ(State(MusicSource()), "paused");

    // The claw reloads the room: the new room's player removes itself, the first one plays on.
    rt->LoadSceneNow("price");
    Frames(1);
    EXPECT_EQ(CountNamed("clawBgmManager"), 1);
    EXPECT_EQ(Find<game::clawBgmManager>("clawBgmManager"), claw);
    EXPECT_EQ(State(clawSource), "playing");

    rt->LoadScene("pricenormal");
    Frames(1);  // the load happens at the end of this frame
    EXPECT_NE(rt->Find("clawBgmManager"), nullptr);
    Frames(1);  // the first frame without "price" removes the prize room music
    EXPECT_EQ(rt->Find("clawBgmManager"), nullptr);
    Frames(30);
    EXPECT_EQ(State(MusicSource()), "paused");
    Music().UnpauseBgm();
    EXPECT_EQ(State(MusicSource()), "playing");
}

TEST_F(AudioTest, ThePrizeRoomWithMusicMutedPlaysNothing) {
    Boot();
    GameDataObj::isMuteMusic = 1;
    audio->TakePlayed();
    rt->LoadSceneNow("price");
    Frames(1);
    EXPECT_TRUE(audio->TakePlayed().empty());
    EXPECT_EQ(State(MusicSource()), "playing");  // nothing was paused either
}

TEST_F(AudioTest, SecondPlayersFromAReloadRemoveThemselves) {
    Boot();
    game::soundManager* effects = &Effects();
    game::bgmManager* music = &Music();
    audio->TakePlayed();
    rt->LoadSceneNow("01");
    Frames(2);
    EXPECT_EQ(CountNamed("soundManager"), 1);
    EXPECT_EQ(CountNamed("bgmManager"), 1);
    EXPECT_EQ(&Effects(), effects);
    EXPECT_EQ(&Music(), music);
    EXPECT_EQ(State(MusicSource()), "playing");
    EXPECT_TRUE(Played(false).empty());  // the music was not started again
    effects->PlaySound(effects->coin);
    EXPECT_EQ(Played(true), (std::vector<std::string>{"coin"}));
}

}  // namespace
}  // namespace keepertest
