// The rewarded video stand-in: loads on a timer, the video overlay's countdown, and the four events.
#include "host/services/rewarded_video.hpp"

#include <exception>

#include "host/log.hpp"
#include "host/platform/settings.hpp"
#include "host/time.hpp"

namespace host::services {

namespace pf = host::platform;

RewardedVideo::~RewardedVideo() {
    // The close button calls back into this object: the overlay goes with it.
    if (GameObject* o = videoRoot_.get()) runtime_.DestroyImmediate(o);
}

void RewardedVideo::Initialize(const std::string& appId) {
    if (appId.empty()) {
        LogErrorLine("RewardedVideo: no application id");
        return;
    }
    appId_ = appId;
}

void RewardedVideo::Load(const AdRequest& /*request*/, const std::string& adUnitId) {
    if (loading_) return;
    loading_ = true;
    const pf::Settings& s = pf::GetSettings();
    answers_.Post(s.ads.loadSeconds, [this, adUnitId] {
        loading_ = false;
        const pf::Settings& now = pf::GetSettings();
        std::string failure;
        if (!initialized()) failure = "the advertising service is not initialised";
        else if (adUnitId.empty()) failure = "no ad unit";
        else if (now.services.offline) failure = "network unavailable";
        else if (now.ads.loadFails) failure = "no ad to show";
        if (!failure.empty()) {
            // A failed load leaves a video loaded earlier where it is.
            AdEventArgs args;
            args.message = failure;
            Fire(AdEvent::FailedToLoad, args);
            return;
        }
        loaded_ = true;
        Fire(AdEvent::Loaded, {});
    });
}

void RewardedVideo::Show() {
    if (!loaded_ || showing()) return;
    loaded_ = false;
    shownAt_ = Time::time;
    length_ = pf::GetSettings().ads.videoSeconds;
    video_ = overlays::BuildVideo(runtime_, [this] { EndVideo(false); });
    videoRoot_ = video_.root;
    overlays::ShowVideoProgress(video_, length_, 0);
}

void RewardedVideo::Tick(double now) {
    if (!showing()) return;
    if (!videoRoot_.get() || videoRoot_->destroyed()) {
        // Removed from outside: the player did not watch it to the end.
        video_ = {};
        Emit(AdEvent::Closed, {});
        return;
    }
    const double played = now - shownAt_;
    overlays::ShowVideoProgress(video_, length_ - played, played);
    if (played + 1e-9 >= length_) EndVideo(true);
}

void RewardedVideo::EndVideo(bool watched) {
    if (!showing()) return;
    if (GameObject* o = videoRoot_.get(); o && !o->destroyed()) runtime_.Destroy(o);
    video_ = {};
    videoRoot_ = nullptr;
    if (watched) {
        AdEventArgs reward;
        reward.rewardType = "coins";
        reward.rewardAmount = 1;
        Emit(AdEvent::Rewarded, reward);
    }
    Emit(AdEvent::Closed, {});
}

GameObject* RewardedVideo::videoOverlay() const {
    GameObject* o = videoRoot_.get();
    return o && !o->destroyed() ? o : nullptr;
}

int RewardedVideo::Subscribe(AdEvent event, Handler handler) {
    if (!handler) return 0;
    const int token = nextToken_++;
    subscriptions_.push_back({token, event, std::move(handler)});
    return token;
}

void RewardedVideo::Unsubscribe(int token) {
    std::erase_if(subscriptions_, [token](const Subscription& s) { return s.token == token; });
}

void RewardedVideo::Emit(AdEvent event, AdEventArgs args) {
    // Through the queue, so the handlers run from the frame loop, never from inside a button press.
    answers_.Post(0, [this, event, args = std::move(args)] { Fire(event, args); });
}

void RewardedVideo::Fire(AdEvent event, const AdEventArgs& args) {
    // A handler may subscribe or unsubscribe: run the ones subscribed now.
    std::vector<Handler> handlers;
    for (const Subscription& s : subscriptions_)
        if (s.event == event) handlers.push_back(s.handler);
    for (Handler& h : handlers) {
        try {
            h(*this, args);
        } catch (const std::exception& e) {
            LogErrorLine(std::string("RewardedVideo: an event handler failed: ") + e.what());
        } catch (...) {
            LogErrorLine("RewardedVideo: an event handler failed");
        }
    }
}

}  // namespace host::services
