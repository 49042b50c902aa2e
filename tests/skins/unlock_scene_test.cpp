// unlockscene: entering scene "unlock" pauses the main music, unless music is muted.
#include <gtest/gtest.h>

#include "host/api.hpp"
#include "host/audio/audio_source.hpp"
#include "profile/game_data_obj.hpp"
#include "skin_fixture.hpp"

namespace {

TEST(UnlockScene, PausesTheMusicAtSceneStart) {
    skintest::SkinWorld w;
    w.rt().LoadSceneNow("01");
    w.Frames(1);
    auto* music = host::FindComponent<host::AudioSource>("bgmManager");
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->isPlaying());
    w.rt().LoadSceneNow("unlock");
    w.Frames(1);
    EXPECT_TRUE(music->isPaused());
}

TEST(UnlockScene, LeavesMutedMusicAlone) {
    skintest::SkinWorld w;
    w.rt().LoadSceneNow("01");
    w.Frames(1);
    auto* music = host::FindComponent<host::AudioSource>("bgmManager");
    music->Play();  // sounding although the flag says muted: the pause must not touch it
    game::GameDataObj::isMuteMusic = 1;
    w.rt().LoadSceneNow("unlock");
    w.Frames(1);
    EXPECT_TRUE(music->isPlaying());
}

}  // namespace
