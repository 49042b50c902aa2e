// The host System behind the platform stand-ins: it owns the game services, the rewarded video slot and the
// queue of their answers, and delivers due answers on the game thread at the start of every frame (after input,
// before the fixed steps and Updates). No time passes while the game is paused, so no answer arrives then.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "host/runtime.hpp"
#include "host/services/answer_queue.hpp"
#include "host/services/game_services.hpp"
#include "host/services/rewarded_video.hpp"

namespace host::services {

class Services : public System {
public:
    // The account store is the file services.db in the data folder.
    explicit Services(Runtime& runtime);
    Services(Runtime& runtime, const std::string& storePath);
    ~Services() override;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The services of the current runtime, or null when it has none.
    static Services* Current();

    GameServices& games() { return *games_; }
    // The app's one rewarded video object; holders keep it weakly, so a handle outliving the app reads empty.
    std::weak_ptr<RewardedVideo> rewardedVideo() { return video_; }
    RewardedVideo& video() { return *video_; }
    AnswerQueue& answers() { return answers_; }

    void FrameStart() override;
    // Delivers due answers on this thread, as real time passes, until `done` holds or `seconds` have passed;
    // whether `done` held. For the quit, when frames no longer run.
    bool DeliverUntil(const std::function<bool()>& done, double seconds);

private:
    Runtime& runtime_;
    AnswerQueue answers_;
    std::unique_ptr<GameServices> games_;
    std::shared_ptr<RewardedVideo> video_;
};

}  // namespace host::services
