// The game put together: platform set-up, the Runtime with its systems, the content and the first scene.
// One GameApp is one run of the program; the driver's restart-app makes a new one on the same data folder.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/runtime.hpp"
#include "host/ui/input.hpp"

namespace app {

struct AppOptions {
    bool headless = false;
    std::string dataDir;               // empty: the per-user data folder
    std::optional<std::uint64_t> seed; // none: seeded from the clock
    double fps = 60;
    std::string clockIso;              // headless: the test clock's start (UTC)
    std::string script;
    bool autoplay = false;
    double autoplayJitterMs = 0;       // the bot's taps scatter by up to this much
    bool rendering = false;            // create a renderer (window, or offscreen for screenshots)
    int quitAfterFrames = 0;           // window loop: quit after this many frames (0 = play on)
    bool frameStats = false;           // window loop: print frame-time figures on quit
};

class Systems;  // the host systems, defined in game_app.cpp
}  // namespace app
namespace host {
class SceneView;
namespace render {
class Renderer;
}
}  // namespace host
namespace app {

class GameApp {
public:
    explicit GameApp(const AppOptions& options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Builds the runtime, content and first scene. False (with a logged reason) when it cannot.
    bool Start();
    void Frame(double deltaSeconds);
    // The app goes to the background / comes back.
    void SetPaused(bool paused);
    // Quit callbacks, then every store flushed. Safe to call more than once.
    void Quit();

    host::Runtime& runtime() { return *runtime_; }
    host::ui::InputSystem& input() { return *input_; }

    // Rendering (window or offscreen), before or after Start: opening the window first lets it come up while
    // the sounds are made. RenderFrame draws the current state (once started); Screenshot writes it as PNG.
    bool EnableRendering(bool offscreen);
    bool RenderFrame();
    bool Present();
    bool Screenshot(const std::string& pngPath);
    void ToggleFullscreen();
    // A window pixel (mouse, touch) to canvas coordinates; identity when nothing renders.
    host::Vec2 WindowToCanvas(host::Vec2 windowPixel) const;

private:
    AppOptions options_;
    std::unique_ptr<host::render::Renderer> renderer_;
    std::unique_ptr<host::SceneView> view_;  // draws with renderer_
    std::unique_ptr<host::Runtime> runtime_;
    std::unique_ptr<host::ui::InputSystem> input_;
    std::unique_ptr<Systems> systems_;
    bool quit_ = false;
};

// Platform set-up shared by every GameApp of the process (data folder, log, settings, preferences).
bool InitPlatform(const AppOptions& options, std::string* error);

}  // namespace app
