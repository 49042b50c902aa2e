// The automation driver: runs a script of input and checks on the real game, headless, on simulated time,
// and prints state snapshots as JSON lines. Exit code 0, or 1 at the first failed check or bad line.
#pragma once
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "app/snapshot.hpp"

namespace host::platform {
class TestClock;
}

namespace app {

class Driver {
public:
    Driver(AppOptions options, host::platform::TestClock& clock);
    ~Driver();
    // Runs the whole script; messages go to stderr, snapshots to stdout.
    int Run(std::istream& script, const std::string& scriptName);

    // Exposed for tests: one command line (already split into words); false with `error` set on failure.
    bool Execute(const std::vector<std::string>& words, std::string& error);
    nlohmann::ordered_json Snapshot();
    GameApp& app() { return *app_; }
    void Frames(int n);

    static std::vector<std::string> Split(const std::string& line, std::string& error);

private:
    bool StartApp(std::string& error);
    bool Compare(const std::string& path, const std::string& op, const std::string& value, std::string& detail);
    host::GameObject* FindTarget(const std::string& target);

    AppOptions options_;
    host::platform::TestClock& clock_;
    std::unique_ptr<GameApp> app_;
    LogBuffer log_;
    bool renderingOn_ = false;
};

}  // namespace app
