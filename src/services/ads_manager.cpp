// The rewarded video wrapper: single instance, start-up, requests, show, and the four event handlers.
#include "services/ads_manager.hpp"

#include "host/api.hpp"
#include "host/platform/settings.hpp"
#include "host/services/services.hpp"
#include "profile/game_data_obj.hpp"

namespace game {

namespace hs = host::services;

AdsManager::AdsManager()
    : appID(host::platform::GetSettings().adsAppId), rewardedAdID(host::platform::GetSettings().rewardedAdUnitId) {}

// A copy subscribes on its own when it starts.
AdsManager::AdsManager(const AdsManager& other)
    : host::Behaviour(other),
      appID(other.appID),
      rewardedAd(other.rewardedAd),
      rewardedAdID(other.rewardedAdID),
      isLoad(other.isLoad) {}

void AdsManager::Awake() {
    if (instance && instance.get() != this) {
        // Only the wrapper goes, not its object. The host cannot take one component off an object, so this one is
        // switched off for good: no callbacks, no requests, no handlers.
        enabled = false;
        return;
    }
    instance = this;
}

void AdsManager::Start() {
    hs::Services* services = hs::Services::Current();
    if (!services) {
        host::LogLine("AdsManager: no advertising service");
        return;
    }
    hs::RewardedVideo& video = services->video();
    video.Initialize(appID);
    video.InitializeMediation();
    rewardedAd = services->rewardedVideo();
    RequestRewardedAd();

    using Handler = void (AdsManager::*)(hs::RewardedVideo&, const hs::AdEventArgs&);
    const host::Ref<AdsManager> self(this);
    auto subscribe = [&](hs::AdEvent event, Handler handler) {
        subscriptions_.push_back(
            video.Subscribe(event, [self, handler](hs::RewardedVideo& sender, const hs::AdEventArgs& args) {
                AdsManager* ads = self.get();
                if (ads && !ads->gameObject()->destroyed()) (ads->*handler)(sender, args);
            }));
    };
    subscribe(hs::AdEvent::Loaded, &AdsManager::HandleREwardBasedVideoLoaded);
    subscribe(hs::AdEvent::FailedToLoad, &AdsManager::HandleRewardBasedVideoFailedToLoad);
    subscribe(hs::AdEvent::Rewarded, &AdsManager::HandleRewardBaseVideoRewarded);
    subscribe(hs::AdEvent::Closed, &AdsManager::HandleRewardBasedVideoClosed);
    isLoad = false;
}

void AdsManager::OnDestroy() {
    if (std::shared_ptr<hs::RewardedVideo> video = rewardedAd.lock())
        for (int token : subscriptions_) video->Unsubscribe(token);
    subscriptions_.clear();
}

void AdsManager::RequestRewardedAd() {
    if (std::shared_ptr<hs::RewardedVideo> video = rewardedAd.lock()) video->Load(hs::AdRequest{}, rewardedAdID);
}

bool AdsManager::CheckIsLoaded() {
    if (isLoad) return true;
    RequestRewardedAd();
    return isLoad;  // still false: the load answers later
}

void AdsManager::ShowRewardedAd() {
    std::shared_ptr<hs::RewardedVideo> video = rewardedAd.lock();
    if (video && video->IsLoaded()) video->Show();
}

void AdsManager::HandleREwardBasedVideoLoaded(hs::RewardedVideo&, const hs::AdEventArgs&) {
    isLoad = true;
    host::LogLine("Video Loaded");
}

void AdsManager::HandleRewardBasedVideoFailedToLoad(hs::RewardedVideo&, const hs::AdEventArgs&) {
    host::LogLine("Video NOT Loaded");
}

void AdsManager::HandleRewardBaseVideoRewarded(hs::RewardedVideo&, const hs::AdEventArgs&) {
    // What the player gets is the scene's business; the service's reward type and amount are not used.
    if (GameDataObj* keeper = host::FindComponent<GameDataObj>("GameDataObj")) keeper->ReceiveRewardSignal();
}

void AdsManager::HandleRewardBasedVideoClosed(hs::RewardedVideo&, const hs::AdEventArgs&) {
    isLoad = false;
    RequestRewardedAd();
}

}  // namespace game
