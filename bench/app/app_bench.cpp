// app_bench: the game's own start and headless speed, each beside its reference, every figure from a fresh
// process (forked before anything is set up) so no run warms the next.
//  - start: from the fork to the first start-screen frame shown (window offscreen, software GL), with no save
//    and with a save, beside a bare SDL2 + GL program that opens a window and shows one cleared frame.
//  - headless: the bot plays at 60 frames a second without drawing (restarting after each game over) with the
//    data folder on disk, beside the same run with the data folder on tmpfs (/dev/shm).
// Usage: taskset -c 0,1 app_bench [simulated minutes for the headless runs, default 10] [disk folder, default
// the current one]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <limits>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include "app/game_app.hpp"
#include "content/content.hpp"
#include "host/platform/clock.hpp"

namespace {

using Clock = std::chrono::steady_clock;

using Figures = std::array<double, 6>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Runs `body` in a child process; the child sends back its figures. NaN if it failed.
Figures InChild(const std::function<Figures()>& body) {
    int pipeFd[2];
    Figures v;
    v.fill(kNaN);
    if (pipe(pipeFd) != 0) return v;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFd[0]);
        if (std::FILE* quiet = std::fopen("/dev/null", "w")) {  // the game's log lines
            dup2(fileno(quiet), 1);
            dup2(fileno(quiet), 2);
        }
        const Figures f = body();
        (void)!write(pipeFd[1], f.data(), sizeof f);
        _exit(0);
    }
    close(pipeFd[1]);
    if (read(pipeFd[0], v.data(), sizeof v) != sizeof v) v.fill(kNaN);
    close(pipeFd[0]);
    waitpid(pid, nullptr, 0);
    return v;
}

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

Figures BareFirstFrame(Clock::time_point t0) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) return {kNaN};
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) return {kNaN};
    glClearColor(0.5f, 0.7f, 0.9f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(w);
    glFinish();
    return {MsSince(t0)};
}

// The first frame shown, ms, then where it went: platform set-up, renderer set-up, game start (content,
// first scene), first update, first draw and present.
Figures GameFirstFrame(Clock::time_point t0, const std::string& dataDir) {
    app::AppOptions o;
    o.dataDir = dataDir;
    o.seed = 1;
    std::string error;
    double at[6] = {0, 0, 0, 0, 0, 0};
    int k = 0;
    auto mark = [&] { at[++k] = MsSince(t0); };
    if (!app::InitPlatform(o, &error)) return {kNaN};
    mark();
    app::GameApp game(o);
    if (!game.EnableRendering(true)) return {kNaN};  // in the window loop's order
    mark();
    if (!game.Start()) return {kNaN};
    mark();
    game.Frame(1.0 / 60.0);
    mark();
    game.RenderFrame();
    game.Present();
    glFinish();
    mark();
    game.Quit();
    Figures f{at[5]};
    for (int i = 0; i < 5; ++i) f[static_cast<std::size_t>(i) + 1] = at[i + 1] - at[i];
    return f;
}

// Simulated seconds a wall second.
Figures HeadlessSpeed(const std::string& dataDir, double minutes) {
    app::AppOptions o;
    o.headless = true;
    o.dataDir = dataDir;
    o.seed = 3;
    host::platform::TestClock clock;
    clock.SetIso("2026-12-23T10:00:00Z");
    host::platform::SetClock(&clock);
    std::string error;
    if (!app::InitPlatform(o, &error)) return {kNaN};
    app::GameApp game(o);
    if (!game.Start()) return {kNaN};
    content::SetAutoplay(game.runtime(), true, true);
    const double dt = 1.0 / 60.0;
    const int frames = static_cast<int>(minutes * 60.0 * 60.0);
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) {
        clock.Advance(dt);
        game.Frame(dt);
    }
    game.Quit();
    return {frames * dt / (MsSince(t0) / 1000.0)};
}

// Median of figure `i` over the runs.
double Median(const std::vector<Figures>& runs, std::size_t i = 0) {
    std::vector<double> v;
    for (const Figures& f : runs) v.push_back(f[i]);
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

std::string FreshDir(const std::string& parent, const char* name) {
    const std::string dir = parent + "/" + name + "-" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

int main(int argc, char** argv) {
    const double minutes = argc > 1 ? std::max(0.1, std::atof(argv[1])) : 10.0;
    const std::string disk = argc > 2 ? argv[2] : std::filesystem::current_path().string();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    // Start: five of each, taking turns; the save folder gets its save from the first run there.
    const std::string withSave = FreshDir(disk, "qv-bench-save");
    InChild([&] { return GameFirstFrame(Clock::now(), withSave); });
    std::vector<Figures> bare, fresh, saved;
    for (int i = 0; i < 5; ++i) {
        bare.push_back(InChild([] { return BareFirstFrame(Clock::now()); }));
        const std::string none = FreshDir(disk, "qv-bench-fresh");
        fresh.push_back(InChild([&] { return GameFirstFrame(Clock::now(), none); }));
        std::filesystem::remove_all(none);
        saved.push_back(InChild([&] { return GameFirstFrame(Clock::now(), withSave); }));
    }
    std::filesystem::remove_all(withSave);
    std::printf("start to the first frame (median of 5, ms): game no save %.1f, with a save %.1f | bare SDL2 + GL %.1f"
                "   (goal <= 150)\n",
                Median(fresh), Median(saved), Median(bare));
    std::printf("  of it, with a save: platform %.1f, renderer set-up %.1f, game start %.1f, first update %.1f, "
                "first draw %.1f\n",
                Median(saved, 1), Median(saved, 2), Median(saved, 3), Median(saved, 4), Median(saved, 5));

    // Headless speed: disk and tmpfs, twice each, taking turns.
    std::vector<double> onDisk, onTmpfs;  // simulated seconds a wall second
    for (int i = 0; i < 2; ++i) {
        const std::string d = FreshDir(disk, "qv-bench-headless");
        onDisk.push_back(InChild([&] { return HeadlessSpeed(d, minutes); })[0]);
        std::filesystem::remove_all(d);
        const std::string t = FreshDir("/dev/shm", "qv-bench-headless");
        onTmpfs.push_back(InChild([&] { return HeadlessSpeed(t, minutes); })[0]);
        std::filesystem::remove_all(t);
    }
    const double a = *std::max_element(onDisk.begin(), onDisk.end());
    const double b = *std::max_element(onTmpfs.begin(), onTmpfs.end());
    std::printf("headless autoplay, 60 fps, %.1f simulated minutes (best of 2): data folder on disk %.0fx real time | "
                "on tmpfs %.0fx   ratio %.2f (goal >= 0.9)\n",
                minutes, a, b, a / b);
    return 0;
}
