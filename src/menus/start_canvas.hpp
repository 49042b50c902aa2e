// startCanvas: the persistent start canvas "StartCanvas" (the title screen, the run's labels and the transition
// curtain's animator). Single instance across loads; after the app comes back from a pause it has the profile
// keeper catch the present clock up, once, on the first frame. The title screen's logo and "tap!" show only in the
// run's start scene, however another scene was reached.
#pragma once
#include "host/behaviour.hpp"
#include "host/object.hpp"
#include "profile/game_data_obj.hpp"

namespace game {

class startCanvas : public host::Behaviour {
public:
    static inline host::Ref<host::GameObject> instance;
    host::Ref<game::GameDataObj> GameDataObjScript;
    bool forceLoad = false;  // set when the app is paused; the next frame's update runs the recovery
    static constexpr const char* kStartScene = "01";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void ShowTitle(bool shown);
};

}  // namespace game
