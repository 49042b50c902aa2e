// Wires the host systems, the platform and the content into one running game.
#include "app/game_app.hpp"

#include <cstdio>

#include "content/content.hpp"
#include "content/sounds/sounds.hpp"
#include "host/anim/system.hpp"
#include "host/audio/audio_source.hpp"
#include "host/particles.hpp"
#include "host/physics/physics_system.hpp"
#include "host/render/renderer.hpp"
#include "host/services/services.hpp"
#include "host/view/scene_view.hpp"
#include "host/log.hpp"
#include "host/platform/clock.hpp"
#include "host/platform/log.hpp"
#include "host/platform/paths.hpp"
#include "host/platform/prefs.hpp"
#include "host/platform/settings.hpp"
#include "host/random.hpp"
#include "host/time.hpp"

namespace app {

// Host systems owned by the app; each registers itself with the runtime. Headless runs use the same systems
// (the audio one silent and recording), so the game plays the same with or without a window.
class Systems {
public:
    Systems(host::Runtime& rt, bool headless)
        : physics(rt), animators(rt), particles(rt), audio(rt, !headless), services(rt) {}
    host::PhysicsSystem physics;
    host::anim::AnimatorSystem animators;
    host::ParticleSystem particles;
    host::AudioSystem audio;
    host::services::Services services;  // stand-ins for the phone's game services and adverts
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
    if (runtime_) runtime_->Shutdown();  // components detach while their systems still exist
    systems_.reset();
    input_.reset();
    runtime_.reset();
}

bool GameApp::Start() {
    namespace pf = host::platform;
    // In the background while the host systems come up and the first scene is built.
    content::StartMakingPictures();
    content::StartMakingSounds();
    pf::Prefs().Open(pf::DataPath("prefs.txt"));
    runtime_ = std::make_unique<host::Runtime>();
    input_ = std::make_unique<host::ui::InputSystem>(*runtime_);
    systems_ = std::make_unique<Systems>(*runtime_, options_.headless);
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

bool GameApp::EnableRendering(bool offscreen) {
    if (renderer_) return true;
    // The window opens while the sounds are made. The menus' pictures wait for the window: made meanwhile,
    // they slowed the GL driver's loading on two cores by more than they take.
    content::StartMakingSounds();
    auto r = std::make_unique<host::render::Renderer>();
    host::render::WindowDesc desc;
    desc.title = "Quorvanta";
    // The game's own copy of its font (build tree or installed), else the system's; the log file says which.
    desc.fontPath = host::platform::ResourcePath("fonts/Comfortaa-Bold.ttf");
    host::platform::Log("Font: " + (desc.fontPath.empty() ? std::string("the system's") : desc.fontPath));
    desc.hidden = offscreen;
    desc.vsync = !offscreen;
    if (!r->Init(desc)) {
        host::LogErrorLine("rendering: no window or GL context could be made");
        return false;
    }
    renderer_ = std::move(r);
    view_ = std::make_unique<host::SceneView>(*renderer_);
    return true;
}

bool GameApp::RenderFrame() {
    if (!view_ || !runtime_) return false;
    view_->Draw(*runtime_);
    return true;
}

bool GameApp::Present() {
    if (!renderer_) return false;
    renderer_->Present();
    return true;
}

bool GameApp::Screenshot(const std::string& path) {
    if (!RenderFrame()) {
        host::LogErrorLine("screenshot: rendering is not available");
        return false;
    }
    return renderer_->Screenshot(path);
}

void GameApp::ToggleFullscreen() {
    if (renderer_) renderer_->ToggleFullscreen();
}

host::Vec2 GameApp::WindowToCanvas(host::Vec2 p) const {
    return renderer_ ? renderer_->WindowToCanvas(p) : p;
}

}  // namespace app
