// The stand-in for the rewarded video advertising service: one shared rewarded video slot. A load takes
// ads.loadSeconds of game time and may fail (ads.loadFails, or services.offline); showing a loaded video opens a
// full-screen overlay with a countdown of ads.videoSeconds and a close button. Watching to the end gives the
// rewarded event and then the closed event; closing early gives only the closed event. Events run on the game
// thread, through the answer queue.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/runtime.hpp"
#include "host/services/answer_queue.hpp"
#include "host/services/overlays.hpp"

namespace host::services {

// A default ad request: no targeting.
struct AdRequest {};

enum class AdEvent { Loaded, FailedToLoad, Rewarded, Closed };

struct AdEventArgs {
    std::string message;      // why a load failed
    std::string rewardType;   // the reward of a watched video
    double rewardAmount = 0;
};

class RewardedVideo {
public:
    using Handler = std::function<void(RewardedVideo& sender, const AdEventArgs& args)>;

    RewardedVideo(Runtime& runtime, AnswerQueue& answers) : runtime_(runtime), answers_(answers) {}
    ~RewardedVideo();
    RewardedVideo(const RewardedVideo&) = delete;
    RewardedVideo& operator=(const RewardedVideo&) = delete;

    void Initialize(const std::string& appId);
    // A second network that may serve the same slot; the stand-in only notes it.
    void InitializeMediation() { mediation_ = true; }
    bool initialized() const { return !appId_.empty(); }
    bool mediation() const { return mediation_; }

    // One load at a time: a load while one is on its way adds nothing (that one answers).
    void Load(const AdRequest& request, const std::string& adUnitId);
    bool IsLoaded() const { return loaded_; }
    bool loading() const { return loading_; }
    // Shows the loaded video; nothing when none is loaded or one is showing. The slot is empty afterwards.
    void Show();
    bool showing() const { return video_.root != nullptr; }

    // Subscriptions, like event handlers: a token to take the handler off again.
    int Subscribe(AdEvent event, Handler handler);
    void Unsubscribe(int token);

    // Once a frame: the countdown of the video on show.
    void Tick(double now);

    GameObject* videoOverlay() const;

private:
    struct Subscription {
        int token;
        AdEvent event;
        Handler handler;
    };
    void Emit(AdEvent event, AdEventArgs args);  // later in this frame's delivery
    void Fire(AdEvent event, const AdEventArgs& args);
    void EndVideo(bool watched);

    Runtime& runtime_;
    AnswerQueue& answers_;
    std::string appId_;
    bool mediation_ = false;
    bool loaded_ = false;
    bool loading_ = false;
    overlays::VideoOverlay video_;
    Ref<GameObject> videoRoot_;
    double shownAt_ = 0;
    double length_ = 0;
    std::vector<Subscription> subscriptions_;
    int nextToken_ = 1;
};

}  // namespace host::services
