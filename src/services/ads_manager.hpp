// AdsManager: the rewarded video wrapper on the persistent start canvas "StartCanvas". It starts the advertising
// service, keeps one rewarded video requested, says whether one is ready, shows it, and passes a granted reward
// to the profile keeper, which routes it to the active scene.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/behaviour.hpp"
#include "host/object.hpp"
#include "host/services/rewarded_video.hpp"

namespace game {

class AdsManager : public host::Behaviour {
public:
    static inline host::Ref<AdsManager> instance;
    std::string appID;
    std::weak_ptr<host::services::RewardedVideo> rewardedAd;
    std::string rewardedAdID;
    bool isLoad = false;

    AdsManager();  // the ids come from the settings
    AdsManager(const AdsManager& other);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool CheckIsLoaded();
    void ShowRewardedAd();
    void RequestRewardedAd();

    void HandleREwardBasedVideoLoaded(host::services::RewardedVideo& sender, const host::services::AdEventArgs& args);
    void HandleRewardBasedVideoFailedToLoad(host::services::RewardedVideo& sender,
                                            const host::services::AdEventArgs& args);
    void HandleRewardBaseVideoRewarded(host::services::RewardedVideo& sender, const host::services::AdEventArgs& args);
    void HandleRewardBasedVideoClosed(host::services::RewardedVideo& sender, const host::services::AdEventArgs& args);

private:
    std::vector<int> subscriptions_;  // tokens of this wrapper's four handlers
};

}  // namespace game
