// Wires the host systems, the platform and the content into one running game.
#include "app/game_app.hpp"

#include <cstdio>

#include "content/content.hpp"
#include "host/log.hpp"
#include "host/platform/clock.hpp"
#include "host/platform/log.hpp"
#include "host/platform/paths.hpp"
#include "host/platform/prefs.hpp"
#include "host/platform/settings.hpp"
#include "host/random.hpp"
#include "host/time.hpp"

namespace app {

// Host systems owned by the app; each registers itself with the runtime.
class Systems {
public:
    explicit Systems(host::Runtime&) {}
};

bool InitPlatform(const AppOptions& options, std::string* error) {
    namespace pf = host::platform;
    if (!options.dataDir.empty()) pf::SetDataDirOverride(options.dataDir);
    const std::string& dir = pf::DataDir();
    if (dir.empty()) {
        if (error) *error = "no data folder";
        return false;
    }
    // In headless mode stdout carries the driver's JSON lines; the log goes to stderr and the file.
    pf::SetLogEcho(!options.headless);
    pf::UseDefaultLogFile();
    host::SetLogSink([headless = options.headless](std::string_view line, bool isError) {
        if (isError)
            pf::LogError(line);
        else
            pf::Log(line);
        if (headless) std::fprintf(stderr, "%s%.*s\n", isError ? "ERROR: " : "", static_cast<int>(line.size()), line.data());
    });
    pf::SetSettings(pf::LoadSettings(pf::DataPath("settings.json")));
    return true;
}

GameApp::GameApp(const AppOptions& options) : options_(options) {}

GameApp::~GameApp() {
    Quit();
    systems_.reset();
    input_.reset();
    runtime_.reset();
}

bool GameApp::Start() {
    namespace pf = host::platform;
    pf::Prefs().Open(pf::DataPath("prefs.txt"));
    runtime_ = std::make_unique<host::Runtime>();
    input_ = std::make_unique<host::ui::InputSystem>(*runtime_);
    systems_ = std::make_unique<Systems>(*runtime_);
    if (options_.seed)
        host::Random::Seed(*options_.seed);
    else
        host::Random::Seed(static_cast<std::uint64_t>(pf::GetClock().UtcNowSeconds() * 1000.0));
    content::RegisterAll(*runtime_);
    runtime_->LoadSceneNow(content::FirstScene());
    return runtime_->ActiveSceneName() == content::FirstScene();
}

void GameApp::Frame(double dt) {
    runtime_->Frame(dt);
    host::platform::Prefs().Tick(host::platform::GetClock().UtcNowSeconds());
}

void GameApp::SetPaused(bool paused) {
    runtime_->SetPaused(paused);
    if (paused) host::platform::Prefs().Flush();
}

void GameApp::Quit() {
    if (quit_ || !runtime_) return;
    quit_ = true;
    runtime_->Quit();
    host::platform::Prefs().Flush();
}

bool GameApp::EnableRendering(bool) { return false; }
bool GameApp::RenderFrame() { return false; }
bool GameApp::Present() { return false; }
bool GameApp::Screenshot(const std::string&) {
    host::LogErrorLine("screenshot: rendering is not available");
    return false;
}
void GameApp::ToggleFullscreen() {}
host::Vec2 GameApp::WindowToCanvas(host::Vec2 p) const { return p; }

}  // namespace app
