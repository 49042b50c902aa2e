// The windowed main loop. Closing the window and SIGTERM both end the game through its quit callbacks.
#include "app/window_loop.hpp"

#include <csignal>
#include <cstdio>

#include <SDL2/SDL.h>

#include "app/frame_stats.hpp"
#include "content/content.hpp"
#include "host/log.hpp"

namespace app {

namespace {
// Runs the game in real time until something asks it to end. RunWindow sets up the platform, then
// starts a GameApp, and each pass of its loop drains the SDL queue, advances the game by the
// measured time, draws or sleeps, and records the frame's length. The signal handler shares just
// one flag with the loop, which reads it at the top of a pass, so a signal lets the current frame
// finish before Quit is called.
volatile std::sig_atomic_t g_terminate = 0;
void OnSignal(int) { g_terminate = 1; }
}  // namespace

int RunWindow(const AppOptions& options) {
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::string error;
    if (!InitPlatform(options, &error)) {
        std::fprintf(stderr, "quorvanta: %s\n", error.c_str());
        return 1;
    }
    GameApp game(options);
    // A false result is not fatal: the loop still advances the game and merely skips drawing.
    bool rendering = game.EnableRendering(false);
    if (!game.Start()) {
        std::fprintf(stderr, "quorvanta: the game did not start\n");
        return 1;
    }
    if (!rendering) host::LogErrorLine("no window could be opened; running without a picture");
    if (options.autoplay) content::SetAutoplay(game.runtime(), true, true, options.autoplayJitterMs);

    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true, paused = false;
    bool pointerDown = false;
    // --quit-after-frames / --frame-stats: each frame is the wall time from the end of the previous one (events,
    // update, draw and present, with any wait for the display). The first frame uploads everything and is left
    // out of the figures.
    FrameTimes times;
    std::size_t frames = 0;
    // Kept apart from `last`, which is sampled between events and update; this one marks the end
    // of a whole pass.
    Uint64 frameEnd = last;
    while (running && !g_terminate) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_KEYDOWN:
                    // Held keys send repeats; dropping them makes one press count as one tap and
                    // keeps F11 from flipping back and forth.
                    if (e.key.repeat) break;
                    if (e.key.keysym.sym == SDLK_SPACE) game.input().TapKey();
                    if (e.key.keysym.sym == SDLK_F11) game.ToggleFullscreen();
                    if (e.key.keysym.sym == SDLK_ESCAPE) running = false;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    // Mouse events that SDL made from a touch are dropped, since the finger cases
                    // already pass the touch on and it would count twice.
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    pointerDown = true;
                    game.input().PointerDown(game.WindowToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
                    break;
                case SDL_MOUSEBUTTONUP:
                    // A release counts only after an accepted press, so letting go of a button
                    // pressed elsewhere does nothing.
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !pointerDown) break;
                    pointerDown = false;
                    game.input().PointerUp(game.WindowToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERUP: {
                    // Touches come normalised to the window; SDL does not turn them into mouse events here.
                    int w = 0, h = 0;
                    SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID);
                    if (win) SDL_GetWindowSize(win, &w, &h);
                    // Scaled to window pixels first, because WindowToCanvas is fed pixels for the
                    // mouse too: x 0.25 in a window 800 wide gives 200.
                    host::Vec2 px(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
                    if (e.type == SDL_FINGERDOWN)
                        game.input().PointerDown(game.WindowToCanvas(px));
                    else
                        game.input().PointerUp(game.WindowToCanvas(px));
                    break;
                }
                case SDL_WINDOWEVENT:
                    // `paused` mirrors the state last passed to SetPaused, so a restore that sends
                    // both RESTORED and SHOWN resumes the game once.
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !paused) {
                        paused = true;
                        game.SetPaused(true);
                    } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                               paused) {
                        paused = false;
                        game.SetPaused(false);
                        last = SDL_GetPerformanceCounter();  // no time accrues while paused
                    }
                    break;
                default:
                    break;
            }
        }
        Uint64 now = SDL_GetPerformanceCounter();
        // Counter ticks over ticks per second give seconds: 160000 ticks at 10000000 a second are
        // 0.016.
        double dt = static_cast<double>(now - last) / freq;
        last = now;
        if (!paused) game.Frame(dt);
        if (rendering) {
            game.RenderFrame();
            game.Present();
        } else {
            // With no display to wait for, the sleep keeps the loop from spinning at full
            // processor load.
            SDL_Delay(16);
        }
        const Uint64 end = SDL_GetPerformanceCounter();
        // `frames` counts this pass before the test, so a run of 3 frames adds 2 times.
        if (++frames > 1 && options.frameStats) times.Add(static_cast<double>(end - frameEnd) / freq * 1000.0);
        frameEnd = end;
        if (options.quitAfterFrames > 0 && frames >= static_cast<std::size_t>(options.quitAfterFrames)) running = false;
    }
    game.Quit();
    if (options.frameStats) std::printf("%s\n", times.Line(frames).c_str());
    return 0;
}

}  // namespace app
