// claw_bench: how often a paid game of the claw machine wins, by the way the player aims. Every game is played
// on the real game through the driver: a touch on PLAY, the arrows held while the claw travels, a touch on
// GRAB, then the claw's sequence until either a capsule scene loads (a win) or the room reloads.
//   precise: picks a ball in reach at random and steers until the claw's axis is within 0.2 of its centre;
//   rough:   aims at a point up to one ball radius (1.0) from the picked ball's centre, uniformly in the disc;
//   blind:   grabs from where the claw starts.
// Usage: claw_bench [games per aim, default 200] [seed, default 1] [fps, default 60]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <istream>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include "app/driver.hpp"
#include "app/game_app.hpp"
#include "claw/claw.hpp"
#include "claw/priceball.hpp"
#include "host/platform/clock.hpp"
#include "host/platform/paths.hpp"
#include "profile/game_data_obj.hpp"

namespace {

// A script whose next line is made when the driver asks for it, so that the player can look at the screen
// (the game's state) before each touch.
class LiveScript : public std::streambuf {
public:
    explicit LiveScript(std::function<std::string()> next) : next_(std::move(next)) {}

protected:
    int_type underflow() override {
        line_ = next_();
        if (line_.empty()) return traits_type::eof();
        line_ += '\n';
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(line_[0]);
    }

private:
    std::function<std::string()> next_;
    std::string line_;
};

enum class Aim { Precise, Rough, Blind };

struct Player {
    app::Driver* driver = nullptr;
    Aim aim = Aim::Precise;
    int games = 0, played = 0, won = 0;
    std::mt19937 rng;

    enum class Step { Start, Settle, Pay, Pick, SteerX, SteerZ, Grab, Watch } step = Step::Start;
    int wait = 0;
    host::Vec2 target{0};
    const game::claw* clawOfGame = nullptr;
    int watched = 0;

    host::Runtime& rt() { return driver->app().runtime(); }
    game::claw* Claw() {
        host::GameObject* o = rt().Find("claw");
        return o ? o->GetComponent<game::claw>() : nullptr;
    }
    host::Vec3 ClawAt() { return Claw()->transform().position(); }

    void PickTarget() {
        std::vector<host::Vec3> inReach;
        for (host::GameObject* o : rt().LiveObjects()) {
            if (!o->GetComponent<game::priceball>()) continue;
            const host::Vec3 p = o->transform().position();
            if (p.x >= game::claw::kMinX && p.x <= game::claw::kMaxX && p.z >= game::claw::kMinZ &&
                p.z <= game::claw::kMaxZ && p.y > 0)
                inReach.push_back(p);
        }
        if (inReach.empty()) {
            target = host::Vec2(ClawAt().x, ClawAt().z);
            return;
        }
        const host::Vec3 b = inReach[std::uniform_int_distribution<std::size_t>(0, inReach.size() - 1)(rng)];
        target = host::Vec2(b.x, b.z);
        if (aim == Aim::Rough) {
            const float r = std::sqrt(std::uniform_real_distribution<float>(0, 1)(rng));
            const float a = std::uniform_real_distribution<float>(0, 6.2831853f)(rng);
            target += host::Vec2(r * std::cos(a), r * std::sin(a));
        }
    }

    // Each axis within 0.14: the axis within 0.2 of the aim.
    static constexpr float kNear = 0.14f;

    std::string Next() {
        switch (step) {
            case Step::Start:
                if (played == games) return "";
                if (auto* keeper = rt().FindObjectOfType<game::GameDataObj>()) keeper->coinNo = 10;
                step = Step::Settle;
                return "scene price";
            case Step::Settle:
                step = Step::Pay;
                return "wait 1";
            case Step::Pay:
                step = aim == Aim::Blind ? Step::Grab : Step::Pick;
                clawOfGame = Claw();
                return "click pay";
            case Step::Pick:
                PickTarget();
                step = Step::SteerX;
                return "frames 1";
            case Step::SteerX:
            case Step::SteerZ: {
                const bool x = step == Step::SteerX;
                const host::Vec3 at = ClawAt();
                const float d = x ? target.x - at.x : target.y - at.z;
                const float lo = x ? game::claw::kMinX : game::claw::kMinZ, hi = x ? game::claw::kMaxX : game::claw::kMaxZ;
                const bool blocked = (d > 0 && (x ? at.x : at.z) >= hi) || (d < 0 && (x ? at.x : at.z) <= lo);
                const char* arrow = x ? (d > 0 ? "right" : "left") : (d > 0 ? "up" : "down");
                // Let go once near enough, or when a frame's step went past the aim (at a low frame rate a step
                // can be longer than the window).
                const bool passed = wait > 0 && held_ != arrow;
                if (std::fabs(d) <= kNear || blocked || passed) {
                    if (wait > 0) {
                        wait = 0;
                        step = x ? Step::SteerZ : Step::Grab;
                        return std::string("release ") + held_;
                    }
                    step = x ? Step::SteerZ : Step::Grab;
                    return "frames 1";
                }
                if (wait == 0) {
                    wait = 1;
                    held_ = arrow;
                    return std::string("press ") + arrow;
                }
                return "frames 1";
            }
            case Step::Grab:
                step = Step::Watch;
                watched = 0;
                return "click grab";
            case Step::Watch: {
                const std::string& scene = rt().ActiveSceneName();
                const bool win = scene == "pricenormal" || scene == "pricerare" || scene == "priceepic";
                const bool reloaded = scene == "price" && Claw() != clawOfGame;
                if (win || reloaded || watched > 60 * 40) {
                    ++played;
                    won += win;
                    step = Step::Start;
                    return "frames 1";
                }
                watched += 10;
                return "frames 10";
            }
        }
        return "";
    }
    std::string held_;
};

struct Figure {
    const char* name;
    Aim aim;
    const char* goal;
    double lo, hi;
};

}  // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
    const double fps = argc > 3 ? std::atof(argv[3]) : 60;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const Figure figures[] = {{"precise", Aim::Precise, "45-70 %", 45, 70},
                              {"rough", Aim::Rough, "20-45 %", 20, 45},
                              {"blind", Aim::Blind, "at most 15 %", 0, 15}};
    std::printf("claw games at %.0f frames a second, seed %u\n", fps, seed);
    std::printf("%-8s %6s %6s %8s   %s\n", "aim", "games", "won", "share", "goal");
    int outside = 0;
    for (const Figure& f : figures) {
        const std::string dir =
            (std::filesystem::temp_directory_path() / ("qv-claw-bench-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir);
        app::AppOptions options;
        options.headless = true;
        options.dataDir = dir;
        options.seed = seed;
        options.fps = fps;
        host::platform::TestClock clock;
        clock.SetIso("2026-12-23T10:00:00Z");
        host::platform::SetClock(&clock);
        std::string error;
        if (!app::InitPlatform(options, &error)) {
            std::fprintf(stderr, "claw_bench: %s\n", error.c_str());
            return 1;
        }
        Player p;
        p.aim = f.aim;
        p.games = games;
        p.rng.seed(seed * 7919u + static_cast<unsigned>(f.aim));
        app::Driver driver(options, clock);
        p.driver = &driver;
        LiveScript script([&p] { return p.Next(); });
        std::istream in(&script);
        if (driver.Run(in, std::string("claw_bench ") + f.name) != 0) return 1;
        const double share = 100.0 * p.won / std::max(p.played, 1);
        const bool ok = share >= f.lo && share <= f.hi;
        outside += !ok;
        std::printf("%-8s %6d %6d %7.1f %%   %s%s\n", f.name, p.played, p.won, share, f.goal, ok ? "" : "  (outside)");
        std::fflush(stdout);
        host::platform::SetClock(nullptr);
        std::filesystem::remove_all(dir);
    }
    (void)outside;  // the figures are for reading: a share off its goal is marked, not an error
    return 0;
}
