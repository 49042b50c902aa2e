// gallery: screenshots of the whole game for looking at, taken through the real game (the automation driver,
// offscreen GL) with the persistent menu bar shown: the start screen, the run at each level, a jump, a turn,
// a fork, a level-up, the game over with a new best, the skin screen, the prize room, a capsule opening, the settings
// and the credits. Prints the flat-colour figure of every run shot.
//   gallery OUTPUT_FOLDER [--seed N]
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/driver.hpp"
#include "app/game_app.hpp"
#include "flat_colour.hpp"
#include "host/platform/clock.hpp"

namespace fs = std::filesystem;

namespace {

// One shot: the driver lines that lead to it, its file name, and whether it is a run frame (measured).
struct Shot {
    std::string name;
    std::string steps;
    bool run = false;
};

// The run, played by the bot from the start screen to a game over. Each shot's steps follow the last one's.
const std::vector<Shot> kRunShots = {
    {"start", "frames 40\n", false},
    {"run_level0", "autoplay on\nuntil run.isStart == true 3\nwait 3\n", true},
    {"run_jump", "until run.contact.isJump == true 30\nframes 10\n", true},
    {"run_turn", "until run.travel.normal == false 90\nframes 16\n", true},
    {"levelup", "until run.level >= 1 240\nframes 24\n", true},
    {"run_level1", "wait 4\n", true},
    {"run_level2", "until run.level >= 2 240\nwait 4\n", true},
    {"run_level3", "until run.level >= 3 300\nwait 4\n", true},
    {"run_level4", "until run.level >= 4 300\nwait 4\n", true},
    {"gameover", "autoplay off\nuntil run.isEnd == true 60\nwait 1.6\n", false},
};

// A fork ahead: in a game of its own, so a seed that brings none in time only loses this shot.
const std::vector<Shot> kForkShot = {
    {"run_fork", "frames 40\nautoplay on\nuntil run.isStart == true 3\nuntil objects has \"ground0_5\" 120\nwait 1.2\n", true},
};

// The screens, each in a fresh game opened from the start screen as a player opens it: through the menu bar.
const std::string kFromStart = "frames 60\n";
const std::vector<Shot> kScreenShots = {
    {"skins", kFromStart + "click skinButton\nwait 1.5\n", false},
    {"prize_room", kFromStart + "click priceButton\nwait 1.5\n", false},
    {"capsule", kFromStart + "click priceButton\nwait 1.5\nscene pricenormal\nwait 1\nclick capsuleTap\nwait 1.7\n", false},
    {"settings", kFromStart + "click settingButton\nwait 1.5\n", false},
    {"credits", kFromStart + "click settingButton\nwait 1.5\nclick creditsButton\nwait 0.8\n", false},
};

// Runs a chain of shots in one game. At the first step that fails the driver says why and the game stops;
// the shots written before it are kept. Returns the shots written.
std::vector<Shot> RunChain(const app::AppOptions& options, host::platform::TestClock& clock, const fs::path& out,
                           const std::vector<Shot>& shots) {
    std::ostringstream script;
    for (const Shot& s : shots) script << s.steps << "screenshot " << (out / (s.name + ".png")).string() << "\n";
    {
        app::Driver driver(options, clock);
        std::istringstream in(script.str());
        if (driver.Run(in, "gallery") != 0) std::fprintf(stderr, "gallery: the chain stopped early\n");
    }
    std::vector<Shot> written;
    for (const Shot& s : shots)
        if (fs::exists(out / (s.name + ".png"))) written.push_back(s);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    std::uint64_t seed = 5;
    CLI::App cli{"gallery: screenshots of every screen of the game through the real game, offscreen, with the "
                 "flat-colour figure of each run shot (share of the frame within 6 per channel of its most common "
                 "colour)."};
    cli.add_option("output", outDir, "Folder to write the PNGs into (created if missing)")->required();
    cli.add_option("--seed", seed, "Seed of the run (default 5)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    std::error_code ec;
    fs::create_directories(outDir, ec);
    const fs::path out = fs::absolute(outDir);
    for (const auto* list : {&kRunShots, &kForkShot, &kScreenShots})
        for (const Shot& s : *list) fs::remove(out / (s.name + ".png"), ec);

    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path data = fs::temp_directory_path() / ("qv-gallery-" + std::to_string(::getpid()));
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);

    app::AppOptions options;
    options.headless = true;
    options.dataDir = data.string();
    options.seed = seed;
    options.fps = 60;
    host::platform::TestClock clock;
    clock.SetIso("2026-12-23T10:00:00Z");
    host::platform::SetClock(&clock);
    std::string error;
    if (!app::InitPlatform(options, &error)) {
        std::cerr << "gallery: " << error << std::endl;
        return 1;
    }

    // The screens first, on the fresh save (the run's level-ups would queue unlocks in front of the skins).
    std::vector<Shot> written;
    for (const Shot& screen : kScreenShots) {
        std::vector<Shot> one = RunChain(options, clock, out, {screen});
        written.insert(written.end(), one.begin(), one.end());
    }
    std::vector<Shot> run = RunChain(options, clock, out, kRunShots);
    written.insert(written.begin(), run.begin(), run.end());
    std::vector<Shot> fork = RunChain(options, clock, out, kForkShot);
    written.insert(written.begin() + static_cast<std::ptrdiff_t>(run.size()), fork.begin(), fork.end());
    fs::remove_all(data, ec);

    std::printf("\n%-14s %-10s %s\n", "shot", "flat", "(run frames: share within 6 of the most common colour; "
                                                    "reference: at most 0.333)");
    bool over = false;
    for (const Shot& s : written) {
        if (!s.run) {
            std::printf("%-14s %-10s\n", s.name.c_str(), "-");
            continue;
        }
        double share = 0;
        if (!gallery::FlatColourShareOfPng((out / (s.name + ".png")).string(), share)) {
            std::printf("%-14s unreadable\n", s.name.c_str());
            continue;
        }
        over = over || share > 1.0 / 3.0;
        std::printf("%-14s %-10.3f %s\n", s.name.c_str(), share, share > 1.0 / 3.0 ? "OVER" : "ok");
    }
    const std::size_t wanted = kRunShots.size() + kForkShot.size() + kScreenShots.size();
    std::printf("%zu of %zu shots written to %s\n", written.size(), wanted, out.string().c_str());
    return written.size() == wanted && !over ? 0 : 1;
}
