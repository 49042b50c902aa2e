// The headless game for player-level tests.
#include "game_session.hpp"

#include <cstdlib>
#include <filesystem>

#include "host/platform/paths.hpp"

namespace testsupport {

// Boots the app on a temporary folder and a fixed clock, then steps both together. Any failure on
// the way returns early with app_ still null, which is what started() reports; Frames, Touch and
// Snapshot use app_ unchecked, so a test must ask started() first.
GameSession::GameSession() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-session-XXXXXX").string();
    // mkdtemp fills in the X's in place, so `pattern` then holds the real path.
    if (!::mkdtemp(pattern.data())) return;
    dir_ = pattern;
    clock_.SetIso("2026-12-23T10:00:00Z");
    host::platform::SetClock(&clock_);
    app::AppOptions options;
    options.headless = true;
    options.dataDir = dir_;
    options.seed = 5;
    std::string error;
    if (!app::InitPlatform(options, &error)) return;
    auto game = std::make_unique<app::GameApp>(options);
    if (!game->Start()) return;
    app_ = std::move(game);
    Frames(30);  // the profile loads and the curtain opens on the start screen
}

GameSession::~GameSession() {
    if (app_) app_->Quit();
    // The app goes before the global clock is unset and before its data folder is deleted.
    app_.reset();
    host::platform::SetClock(nullptr);
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

void GameSession::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        // The clock moves first, so the frame already sees its new time.
        clock_.Advance(1.0 / 60);
        app_->Frame(1.0 / 60);
    }
    log_.Collect();
}

bool GameSession::Touch(const std::string& target, std::string& why, Finger finger) {
    host::GameObject* o = target.rfind("tag:", 0) == 0 ? rt().FindWithTag(target.substr(4)) : rt().Find(target);
    if (!o) {
        why = "no active object " + target;
        return false;
    }
    // Qualified because the member Touch hides the free function of that name.
    if (!testsupport::Touch(app_->input(), o, why, finger)) return false;
    Frames(1);
    return true;
}

nlohmann::ordered_json GameSession::Snapshot() {
    log_.Collect();
    return app::MakeSnapshot(rt(), log_);
}

}  // namespace testsupport
