// The services System: construction in the data folder and the per-frame delivery.
#include "host/services/services.hpp"

#include <chrono>
#include <thread>

#include "host/platform/paths.hpp"
#include "host/time.hpp"

namespace host::services {

// Ties the services to the runtime: construction registers them as a system, each frame start
// advances the video and then hands out due answers, and DeliverUntil does the handing out by the
// real clock.
Services::Services(Runtime& runtime) : Services(runtime, platform::DataPath("services.db")) {}

Services::Services(Runtime& runtime, const std::string& storePath)
    : runtime_(runtime),
      games_(std::make_unique<GameServices>(runtime, answers_, storePath)),
      video_(std::make_shared<RewardedVideo>(runtime, answers_)) {
    runtime_.AddSystem(this);
}

Services::~Services() {
    runtime_.RemoveSystem(this);
    answers_.Clear();  // answers hold pointers into the services below
}

Services* Services::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSystem<Services>() : nullptr;
}

void Services::FrameStart() {
    // Ticked first, so the events of a video that ends now are already queued when the delivery
    // below runs.
    video_->Tick(Time::time);
    answers_.Deliver(Time::time);
}

}  // namespace host::services

namespace host::services {

bool Services::DeliverUntil(const std::function<bool()>& done, double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    // An empty `done` never holds, so the loop then runs for the full `seconds`.
    bool ok = done && done();
    while (!ok && elapsed() < seconds) {
        answers_.SetTimeAhead(elapsed());
        // Time::time stands still in this loop, so real time is added: 1.5 s in, a game time of 40
        // delivers as of 41.5.
        answers_.Deliver(Time::time + elapsed());
        ok = done && done();
        if (!ok) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    answers_.SetTimeAhead(0);
    return ok;
}

}  // namespace host::services
