// soak_bench: long play on simulated time, headless (no window, no sound device: the recording backends).
// Two soaks of HOURS simulated hours each: the bot playing run after run, and the bot giving up once a minute
// so that every minute ends in a game over and a new run. Prints the process's resident memory after the
// first 10 simulated minutes and at the end, side by side, against the goal of staying within 2 %.
// Usage: soak_bench [HOURS, default 8] [FPS, default 30] [autoplay|gameover|both, default both]
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "content/content.hpp"
#include "host/platform/clock.hpp"
#include "host/platform/log.hpp"
#include "host/runtime.hpp"
#include "run/control.hpp"

namespace {

std::FILE* g_out = stdout;  // the figures; the game's own log lines go to /dev/null

double RssMiB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double HeapMiB() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

struct Figures {
    double rssEarly = 0, rssEnd = 0, heapEarly = 0, heapEnd = 0;
    std::size_t objectsEarly = 0, objectsEnd = 0, templatesEnd = 0;
    int gameOvers = 0;
    double wallSeconds = 0;
    std::vector<double> hourlyRss, hourlyHeap;  // at the end of each simulated hour
};

void Print(const char* what, double hours, const struct Figures& f);

bool RunEnded(host::Runtime& rt) {
    host::GameObject* o = rt.Find("GameController");
    game::control* c = o ? o->GetComponent<game::control>() : nullptr;
    return c && c->isEnd;
}

Figures Soak(double hours, double fps, bool gameOverEveryMinute, const std::string& dataDir) {
    app::AppOptions opt;
    opt.headless = true;
    opt.dataDir = dataDir;
    opt.seed = 20261224;
    opt.fps = fps;
    host::platform::TestClock clock;
    clock.SetIso("2026-12-24T10:00:00Z");
    host::platform::SetClock(&clock);
    std::string error;
    if (!app::InitPlatform(opt, &error)) {
        std::fprintf(g_out, "soak_bench: %s\n", error.c_str());
        std::exit(1);
    }
    app::GameApp game(opt);
    if (!game.Start()) {
        std::fprintf(g_out, "soak_bench: the game did not start\n");
        std::exit(1);
    }
    host::Runtime& rt = game.runtime();
    content::SetAutoplay(rt, true, true);

    Figures f;
    const auto t0 = std::chrono::steady_clock::now();
    const double dt = 1.0 / fps;
    const long frames = static_cast<long>(hours * 3600 * fps);
    const long early = static_cast<long>(600 * fps);
    const long minute = static_cast<long>(60 * fps);
    bool ended = false;
    for (long i = 1; i <= frames; ++i) {
        if (gameOverEveryMinute) {
            // Each minute: play for 20 s, then no taps until the run is over; the bot starts the next one.
            const long m = i % minute;
            if (m == static_cast<long>(20 * fps)) content::SetAutoplay(rt, false);
            if (m == static_cast<long>(50 * fps)) content::SetAutoplay(rt, true, true);
        }
        clock.Advance(dt);
        game.Frame(dt);
        host::platform::TakeCapturedLines();  // as a headless host does each frame: the lines are read and gone
        const bool now = RunEnded(rt);
        f.gameOvers += now && !ended;
        ended = now;
        if (i % static_cast<long>(3600 * fps) == 0) {
            f.hourlyRss.push_back(RssMiB());
            f.hourlyHeap.push_back(HeapMiB());
        }
        if (i == early) {
            f.rssEarly = RssMiB();
            f.heapEarly = HeapMiB();
            f.objectsEarly = rt.objectCount();
        }
    }
    f.rssEnd = RssMiB();
    f.heapEnd = HeapMiB();
    f.objectsEnd = rt.objectCount();
    f.templatesEnd = rt.templates().size();
    // For a heap profiler: stop here, so what is still held shows as held at exit.
    if (std::getenv("QV_SOAK_HOLD_AT_EXIT")) {
        Print("(held at exit)", hours, f);
        std::fflush(nullptr);
        std::_Exit(0);
    }
    f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    game.Quit();
    return f;
}

void Print(const char* what, double hours, const Figures& f) {
    const double change = f.rssEarly > 0 ? 100.0 * (f.rssEnd - f.rssEarly) / f.rssEarly : 0;
    std::fprintf(g_out, "%-28s RSS after 10 min %7.1f MiB | after %.1f h %7.1f MiB | %+6.2f %% (goal within 2 %%) %s\n", what,
                f.rssEarly, hours, f.rssEnd, change, std::abs(change) <= 2.0 ? "ok" : "OVER");
    std::fprintf(g_out, "%-28s heap in use       %7.1f MiB |             %7.1f MiB | %d game overs, %.0f s wall\n", "",
                f.heapEarly, f.heapEnd, f.gameOvers, f.wallSeconds);
    std::fprintf(g_out, "%-28s live objects      %7zu     |             %7zu     | %zu template objects\n", "",
                 f.objectsEarly, f.objectsEnd, f.templatesEnd);
    std::string hourly;
    for (std::size_t h = 0; h < f.hourlyRss.size(); ++h) {
        char one[48];
        std::snprintf(one, sizeof one, " %zuh %.1f/%.1f", h + 1, f.hourlyRss[h], f.hourlyHeap[h]);
        hourly += one;
    }
    if (!hourly.empty()) std::fprintf(g_out, "%-28s RSS/heap MiB by hour:%s\n", "", hourly.c_str());
    std::fflush(g_out);
}

}  // namespace

int main(int argc, char** argv) {
    const double hours = argc > 1 ? std::atof(argv[1]) : 8.0;
    const double fps = argc > 2 ? std::atof(argv[2]) : 30.0;
    const std::string which = argc > 3 ? argv[3] : "both";
    if (!(hours * 60 > 10) || !(fps >= 1) || (which != "both" && which != "autoplay" && which != "gameover")) {
        std::fprintf(stderr, "usage: soak_bench [HOURS > 1/6, default 8] [FPS, default 30] [autoplay|gameover|both]\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qv-soak-" + std::to_string(::getpid()));
    g_out = fdopen(::dup(STDOUT_FILENO), "w");
    if (!g_out || !std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) return 1;
    std::fprintf(g_out, "soak_bench: %.1f simulated hours at %.0f frames a second, headless\n", hours, fps);
    if (which != "gameover") Print("autoplay", hours, Soak(hours, fps, false, (dir / "autoplay").string()));
    if (which != "autoplay") Print("game over every minute", hours, Soak(hours, fps, true, (dir / "gameover").string()));
    std::filesystem::remove_all(dir);
    return 0;
}
