// The whole game for player-level tests: the app as the headless driver runs it (every scene, the persistent
// start canvas and menu bar, the service stand-ins) on a scratch data folder and a test clock, played through
// touches at the centre of buttons, frame by frame at 60 frames a second.
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_app.hpp"
#include "app/snapshot.hpp"
#include "host/platform/clock.hpp"
#include "touch.hpp"

namespace testsupport {

class GameSession {
public:
    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    bool started() const { return app_ != nullptr; }
    app::GameApp& app() { return *app_; }
    host::Runtime& rt() { return app_->runtime(); }

    void Frames(int n);
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // A touch at the named button's centre (found by name, or by tag as "tag:TAG"), then one frame. False with
    // `why` when the button is missing or the touch there reaches another widget.
    bool Touch(const std::string& target, std::string& why, Finger finger = Finger::Tap);
    // The driver's snapshot of the game's state.
    nlohmann::ordered_json Snapshot();

private:
    std::string dir_;
    host::platform::TestClock clock_;
    app::LogBuffer log_;
    std::unique_ptr<app::GameApp> app_;
};

}  // namespace testsupport
