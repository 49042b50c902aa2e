// The game in a browser page: the saved files are loaded from the browser's storage first, then the game runs one
// frame per animation frame of the page (emscripten_set_main_loop). Touches and the mouse are both taps; the page
// may ask for the game's state (the driver's snapshot) and where a widget answers touches, for its own checks.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include <SDL2/SDL.h>

#include "app/game_app.hpp"
#include "app/snapshot.hpp"
#include "content/content.hpp"
#include "host/log.hpp"
#include "host/object.hpp"
#include "host/platform/persist.hpp"
#include "host/platform/prefs.hpp"

namespace {

constexpr const char* kDataDir = "/quorvanta";
constexpr double kFlushEverySeconds = 5;  // the account database and the log write on their own

struct Page {
    app::AppOptions options;
    std::unique_ptr<app::GameApp> game;
    bool failed = false, rendering = false, paused = false, pointerDown = false;
    double last = 0, lastFlush = 0;
    double firstFrameMs = -1;  // page time of the first presented frame
    long frames = 0;
    double busyMs = 0;         // time spent in the game's frames (update, drawing, presenting)
    std::string reply;         // keeps the last answer to the page alive
};

Page& P() {
    static Page p;
    return p;
}

bool StartGame(Page& p) {
    std::string error;
    p.options.dataDir = kDataDir;
    if (!app::InitPlatform(p.options, &error)) {
        std::fprintf(stderr, "quorvanta: %s\n", error.c_str());
        return false;
    }
    p.game = std::make_unique<app::GameApp>(p.options);
    if (!p.game->Start()) {
        std::fprintf(stderr, "quorvanta: the game did not start\n");
        return false;
    }
    p.rendering = p.game->EnableRendering(false);
    if (!p.rendering) {
        host::LogErrorLine("no WebGL 2 context; running without a picture");
        EM_ASM({ if (Module.qvNoPicture) Module.qvNoPicture(); });
    }
    if (p.options.autoplay) content::SetAutoplay(p.game->runtime(), true, true);
    p.last = p.lastFlush = emscripten_get_now();
    return true;
}

void SetPaused(Page& p, bool paused) {
    if (paused == p.paused) return;
    p.paused = paused;
    p.game->SetPaused(paused);
    if (paused) host::platform::FlushPersistentFolder();
    p.last = emscripten_get_now();  // no time accrues while hidden
}

void HandleEvent(Page& p, const SDL_Event& e) {
    app::GameApp& game = *p.game;
    switch (e.type) {
        case SDL_KEYDOWN:
            if (!e.key.repeat && e.key.keysym.sym == SDLK_SPACE) game.input().TapKey();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            p.pointerDown = true;
            game.input().PointerDown(game.WindowToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !p.pointerDown) break;
            p.pointerDown = false;
            game.input().PointerUp(game.WindowToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GetWindowSize(win, &w, &h);
            host::Vec2 px(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
            if (e.type == SDL_FINGERDOWN)
                game.input().PointerDown(game.WindowToCanvas(px));
            else
                game.input().PointerUp(game.WindowToCanvas(px));
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                SetPaused(p, true);
            else if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
                SetPaused(p, false);
            break;
        default:
            break;
    }
}

void Tick() {
    Page& p = P();
    if (p.failed || !host::platform::PersistentFolderReady()) return;
    if (!p.game && !StartGame(p)) {
        p.failed = true;
        emscripten_cancel_main_loop();
        EM_ASM({ if (Module.qvFailed) Module.qvFailed(); });
        return;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(p, e);
    const double now = emscripten_get_now();
    const double dt = (now - p.last) / 1000.0;
    p.last = now;
    if (!p.paused) p.game->Frame(dt);
    if (p.rendering) {
        p.game->RenderFrame();
        p.game->Present();
    }
    ++p.frames;
    const double done = emscripten_get_now();
    p.busyMs += done - now;
    if (p.firstFrameMs < 0) p.firstFrameMs = done;
    if (now - p.lastFlush > kFlushEverySeconds * 1000.0) {
        p.lastFlush = now;
        host::platform::FlushPersistentFolder();
    }
}

}  // namespace

extern "C" {

// The game's state as one JSON line (the automation driver's snapshot); "null" before the game runs.
EMSCRIPTEN_KEEPALIVE const char* qv_snapshot() {
    Page& p = P();
    if (!p.game) return "null";
    app::LogBuffer log;
    nlohmann::ordered_json j = app::MakeSnapshot(p.game->runtime(), log);
    j["page"] = {{"frames", p.frames}, {"firstFrameMs", p.firstFrameMs}, {"busyMs", p.busyMs}};
    p.reply = j.dump();
    return p.reply.c_str();
}

// Where a touch reaches the widget named `name` through the game's own hit test, with every other widget in
// place: the centre of the points it answers, as fractions of the window ({"x":..,"y":..}); "null" if none.
EMSCRIPTEN_KEEPALIVE const char* qv_touch_point(const char* name) {
    Page& p = P();
    if (!p.game) return "null";
    int w = 0, h = 0;
    if (SDL_Window* win = SDL_GL_GetCurrentWindow()) SDL_GetWindowSize(win, &w, &h);
    if (w <= 0 || h <= 0) return "null";
    const int step = 4;
    double sx = 0, sy = 0;
    long n = 0;
    for (int y = step / 2; y < h; y += step)
        for (int x = step / 2; x < w; x += step) {
            const host::Vec2 px(static_cast<float>(x), static_cast<float>(y));
            const host::GameObject* o = p.game->input().HitTest(p.game->WindowToCanvas(px));
            if (o && o->name() == name) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    if (n == 0) return "null";
    nlohmann::json j = {{"x", sx / n / w}, {"y", sy / n / h}};
    p.reply = j.dump();
    return p.reply.c_str();
}

// Lets the bot play (the demo), restarting after each game over; the page's ?autoplay does this from the start.
EMSCRIPTEN_KEEPALIVE int qv_autoplay(int on) {
    Page& p = P();
    return p.game && content::SetAutoplay(p.game->runtime(), on != 0, true) ? 1 : 0;
}

// Called by the page when it is hidden or closed, at once (no animation frame runs while hidden): the game goes to
// the background as on a phone, saving, and what it wrote goes to the browser's storage. The window's "shown"
// event brings it back.
EMSCRIPTEN_KEEPALIVE void qv_page_hidden() {
    Page& p = P();
    if (!p.game) return;
    SetPaused(p, true);
    host::platform::Prefs().Flush();
    host::platform::FlushPersistentFolder();
}

}  // extern "C"

int main(int argc, char** argv) {
    Page& p = P();
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--autoplay") p.options.autoplay = true;
    host::platform::MountPersistentFolder(kDataDir);
    emscripten_set_main_loop(Tick, 0, 0);  // every animation frame; main returns and the page keeps running
    return 0;
}
