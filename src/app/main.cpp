// quorvanta: the game in a portrait window, or headless under the automation driver.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>
#include <SDL2/SDL.h>

#include "app/driver.hpp"
#include "app/game_app.hpp"
#include "app/window_loop.hpp"
#include "host/platform/clock.hpp"

// Returns 0 after help, 2 for a bad command line, script path or clock text, and 1 when the
// platform set-up fails; otherwise the result of the driver or the window loop.
int main(int argc, char** argv) {
    app::AppOptions opt;
    CLI::App cli{"Quorvanta - tap to jump, tap to turn, mind the saws."};
    cli.set_help_flag("-h,--help", "Show this help and exit");
    cli.add_flag("--headless", opt.headless, "Run without a window on simulated time (needs --script)");
    cli.add_option("--data-dir", opt.dataDir, "Folder for the save file, preferences and log");
    // Parsed into a local so that opt.seed stays empty unless the option was given; an explicit
    // --seed 0 still counts as a seed.
    std::uint64_t seed = 0;
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random generator (repeatable runs)");
    cli.add_option("--fps", opt.fps, "Headless frames per second (default 60)")->check(CLI::Range(1.0, 1000.0));
    cli.add_option("--clock", opt.clockIso, "Headless start time of the clock, UTC, e.g. 2026-12-23T10:00:00Z");
    cli.add_option("--script", opt.script, "Driver script to run headless ('-' for standard input)");
    cli.add_flag("--autoplay", opt.autoplay, "Let the bot play (the demo); restarts after each game over");
    cli.add_option("--quit-after-frames", opt.quitAfterFrames, "Quit after N frames of the window loop")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--frame-stats", opt.frameStats,
                 "On quit, print the frame count and the median, p90, p99 and longest frame in ms");
    cli.add_option("--autoplay-jitter", opt.autoplayJitterMs, "Scatter the bot's taps by up to +-MS milliseconds")
        ->check(CLI::Range(0.0, 1000.0));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // Parser messages can hold line breaks; as spaces they keep the error on one line.
        for (char& c : what)
            if (c == '\n') c = ' ';
        std::cerr << "quorvanta: " << what << " (see --help)" << std::endl;
        return 2;
    }
    if (*seedOpt) opt.seed = seed;
    // A script alone implies headless, so the check below fires only for --headless without one.
    if (!opt.script.empty()) opt.headless = true;
    if (opt.headless && opt.script.empty()) {
        std::cerr << "quorvanta: --headless needs --script FILE (see --help)" << std::endl;
        return 2;
    }

    if (opt.headless) {
        // Declared outside the branch because `in` may point to it until the driver has finished.
        std::ifstream file;
        std::istream* in = &std::cin;
        if (opt.script != "-") {
            file.open(opt.script);
            if (!file) {
                std::cerr << "quorvanta: cannot open script " << opt.script << std::endl;
                return 2;
            }
            in = &file;
        }
        // The driver keeps a reference to this clock, so it is declared first and destroyed after
        // the driver.
        host::platform::TestClock clock;
        if (!opt.clockIso.empty() && !clock.SetIso(opt.clockIso)) {
            std::cerr << "quorvanta: --clock wants a UTC time like 2026-12-23T10:00:00Z" << std::endl;
            return 2;
        }
        if (opt.clockIso.empty()) clock.SetIso("2026-01-01T12:00:00Z");
        // Installed before the platform set-up and the driver, so that the seeding in
        // GameApp::Start without --seed takes its value from simulated time.
        host::platform::SetClock(&clock);
        // No window and no sound device: the null backends record what would be drawn and heard.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The last argument 0 leaves a value already in the environment alone, so a caller can
        // still pick another driver. Both variables must be set before SDL starts its video and
        // audio.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string error;
        if (!app::InitPlatform(opt, &error)) {
            std::cerr << "quorvanta: " << error << std::endl;
            return 1;
        }
        app::Driver driver(opt, clock);
        return driver.Run(*in, opt.script == "-" ? "stdin" : opt.script);
    }
    return app::RunWindow(opt);
}
