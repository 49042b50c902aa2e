// AdsManager on the rewarded video stand-in: a video requested at start and by checks, watched to the end or
// closed early, failed loads, and a second wrapper that removes itself.
#include "services_fixture.hpp"

namespace servicestest {
namespace {

namespace ov = hs::overlays;
using AdsTest = ServicesFixture;

TEST_F(AdsTest, CheckIsLoadedAnswersFalseUntilTheRequestedVideoHasLoaded) {
    Boot();
    EXPECT_TRUE(services->video().loading());  // requested at start
    EXPECT_FALSE(Ads().CheckIsLoaded());
    Ads().ShowRewardedAd();  // nothing to show yet
    EXPECT_EQ(services->video().videoOverlay(), nullptr);
    Seconds(0.5);
    EXPECT_FALSE(Ads().CheckIsLoaded());
    ASSERT_TRUE(Until([&] { return Logged("Video Loaded") == 1; }));
    EXPECT_TRUE(Ads().CheckIsLoaded());
    Seconds(2);
    EXPECT_EQ(Logged("Video Loaded"), 1);  // the checks during the load asked for no second video
}

TEST_F(AdsTest, AVideoWatchedToTheEndRewardsOnceAndOneClosedEarlyDoesNot) {
    for (bool watch : {true, false}) {
        Restart();
        Boot();
        ASSERT_TRUE(Until([&] { return Ads().isLoad; }));
        std::vector<std::string> events;
        services->video().Subscribe(hs::AdEvent::Rewarded, [&](auto&, auto&) { events.push_back("rewarded"); });
        services->video().Subscribe(hs::AdEvent::Closed, [&](auto&, auto&) { events.push_back("closed"); });

        Ads().ShowRewardedAd();
        ASSERT_NE(services->video().videoOverlay(), nullptr);
        EXPECT_TRUE(Ads().isLoad);  // showing does not clear it; the close does
        if (watch) {
            ASSERT_TRUE(Until([&] { return !events.empty(); }));
            EXPECT_NEAR(host::Time::time, 1.0 + settings.ads.videoSeconds, 0.2);
        } else {
            Seconds(0.5);
            Click(ov::kVideoClose);
        }
        const std::vector<std::string> want = watch ? std::vector<std::string>{"rewarded", "closed"}
                                                    : std::vector<std::string>{"closed"};
        EXPECT_EQ(events, want);
        EXPECT_EQ(services->video().videoOverlay(), nullptr);
        EXPECT_EQ(RewardTaker::rewards, watch ? 1 : 0);
        EXPECT_FALSE(Ads().isLoad);
        EXPECT_TRUE(services->video().loading());  // the next video is on its way
        ASSERT_TRUE(Until([&] { return Ads().isLoad; }));
        EXPECT_EQ(RewardTaker::rewards, watch ? 1 : 0);
        RewardTaker::rewards = 0;
    }
}

TEST_F(AdsTest, AFailedLoadIsLoggedAndNotRetriedUntilTheNextCheck) {
    for (bool offline : {false, true}) {
        Restart();
        settings.ads.loadFails = !offline;
        settings.services.offline = offline;
        Apply();
        ClearLog();
        Boot();
        ASSERT_TRUE(Until([&] { return Logged("Video NOT Loaded") == 1; }));
        EXPECT_FALSE(Ads().isLoad);
        EXPECT_FALSE(services->video().loading());
        Seconds(3);
        EXPECT_EQ(Logged("Video NOT Loaded"), 1);
        settings.ads.loadFails = settings.services.offline = false;
        Apply();
        EXPECT_FALSE(Ads().CheckIsLoaded());
        ASSERT_TRUE(Until([&] { return Ads().CheckIsLoaded(); }));
        EXPECT_EQ(Logged("Video Loaded"), 1);
    }
}

TEST_F(AdsTest, ASecondAdsManagerRemovesOnlyItselfAndTheFirstKeepsItsState) {
    Boot();
    ASSERT_TRUE(Until([&] { return Ads().isLoad; }));
    host::GameObject* other = rt->NewObject("otherCanvas");
    auto* second = other->AddComponent<game::AdsManager>();
    Frames(1);
    EXPECT_FALSE(second->enabled);
    EXPECT_TRUE(other->isLive());  // the object stays
    EXPECT_EQ(game::AdsManager::instance.get(), &Ads());
    EXPECT_TRUE(second->rewardedAd.expired());  // it never started
    EXPECT_TRUE(Ads().isLoad);

    Ads().ShowRewardedAd();
    ASSERT_TRUE(Until([&] { return !Ads().isLoad; }));
    EXPECT_EQ(RewardTaker::rewards, 1);  // one wrapper listening, one reward
    ASSERT_TRUE(Until([&] { return Ads().isLoad; }));
    EXPECT_EQ(Logged("Video Loaded"), 2);
}

}  // namespace
}  // namespace servicestest
