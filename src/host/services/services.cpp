// The services System: construction in the data folder and the per-frame delivery.
#include "host/services/services.hpp"

#include "host/platform/paths.hpp"
#include "host/time.hpp"

namespace host::services {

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
    video_->Tick(Time::time);
    answers_.Deliver(Time::time);
}

}  // namespace host::services
