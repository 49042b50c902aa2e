// The whole game, headless, signed in with a cloud save, the bot playing for 60 s at 60 frames a second (coin
// drops save, game overs post scores and save, and the player goes to the background and back twice a second,
// which saves too): the longest and the 99th-percentile frame with the account store
// free, and with it held locked by another connection the whole time; beside them the same play signed out,
// which uses no store, for what the machine itself costs. The reference for the locked store is a
// longest frame under 20 ms.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver.hpp"
#include "host/log.hpp"
#include "host/platform/clock.hpp"
#include "host/platform/settings.hpp"
#include "host/services/account_store.hpp"
#include "profile/game_data_obj.hpp"
#include "profile/save_codec.hpp"

namespace {

namespace pf = host::platform;
using Clock = std::chrono::steady_clock;

constexpr double kReferenceMs = 20.0;
constexpr int kFps = 60;
constexpr int kPlaySeconds = 60;

struct Figures {
    double longestMs = 0;
    double p99Ms = 0;
    int storeErrors = 0;
    double longestQueryMs = 0;  // one saved-game read through the store, as the services make it
};

int errorLines = 0;

enum class Store { SignedOut, Free, Locked };

Figures Play(Store mode) {
    const bool locked = mode == Store::Locked;
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-bench-services-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    const std::string dir = pattern;
    pf::TestClock clock;
    clock.SetIso("2026-12-23T10:15:00Z");
    pf::SetClock(&clock);
    {
        host::services::AccountStore store;
        store.Open(dir + "/services.db");
        if (mode != Store::SignedOut) store.Remember("Player", clock.UtcNowSeconds() - 3600);
        game::GameData d;
        d.coinNo = 500;
        d.characterUnlocked[0] = true;
        store.WriteSavedGame("Player", game::GameDataObj::kSavedGameName, game::save::EncodeGameData(d), "earlier",
                             clock.UtcNowSeconds() - 60);
    }
    app::AppOptions opt;
    opt.headless = true;
    opt.dataDir = dir;
    opt.seed = 3;
    opt.fps = kFps;
    std::string error;
    app::InitPlatform(opt, &error);
    host::SetLogSink([](std::string_view, bool isError) { errorLines += isError; });
    pf::Settings settings;
    settings.services.answerDelay = 0.25;
    pf::SetSettings(settings);
    Figures out;
    {
        app::Driver driver(opt, clock);
        std::istringstream nothing;
        driver.Run(nothing, "bench");
        driver.Execute({"restart-app"}, error);
        if (mode == Store::SignedOut)
            driver.Execute({"until", "profile.isLoaded", "==", "true", "5"}, error);
        else
            driver.Execute({"until", "profile.coinNo", "==", "500", "5"}, error);
        driver.Execute({"autoplay", "on"}, error);
        // A second connection of the same kind as the game's, opened while the store is free.
        host::services::AccountStore reader;
        reader.Open(dir + "/services.db");
        sqlite3* lock = nullptr;
        if (locked) {
            sqlite3_open_v2((dir + "/services.db").c_str(), &lock, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_exec(lock, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        }
        errorLines = 0;
        std::vector<double> frames;
        for (int i = 0; i < kPlaySeconds * kFps; ++i) {
            // Twice a second the player goes to the background and back: one more save each time.
            if (i % (kFps / 2) == 0) driver.app().SetPaused(true), driver.app().SetPaused(false);
            const Clock::time_point t0 = Clock::now();
            driver.Frames(1);
            frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        out.storeErrors = errorLines;
        for (int i = 0; i < 50; ++i) {
            const Clock::time_point t0 = Clock::now();
            reader.ReadSavedGame("Player", game::GameDataObj::kSavedGameName);
            out.longestQueryMs =
                std::max(out.longestQueryMs, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        if (lock) {
            sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close_v2(lock);
        }
        std::sort(frames.begin(), frames.end());
        out.longestMs = frames.back();
        out.p99Ms = frames[frames.size() * 99 / 100];
    }
    pf::SetClock(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return out;
}

Figures signedOut, unlocked, held;

void BM_PlaySignedOut(benchmark::State& state) {
    for (auto _ : state) signedOut = Play(Store::SignedOut);
    state.counters["longest_ms"] = signedOut.longestMs;
    state.counters["p99_ms"] = signedOut.p99Ms;
}
BENCHMARK(BM_PlaySignedOut)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PlayWithTheStoreFree(benchmark::State& state) {
    for (auto _ : state) unlocked = Play(Store::Free);
    state.counters["longest_ms"] = unlocked.longestMs;
    state.counters["p99_ms"] = unlocked.p99Ms;
}
BENCHMARK(BM_PlayWithTheStoreFree)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PlayWithTheStoreLocked(benchmark::State& state) {
    for (auto _ : state) held = Play(Store::Locked);
    state.counters["longest_ms"] = held.longestMs;
    state.counters["p99_ms"] = held.p99Ms;
    state.counters["error_lines"] = held.storeErrors;
}
BENCHMARK(BM_PlayWithTheStoreLocked)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-28s %12s %12s %14s %16s\n", "account store", "longest ms", "p99 ms", "reference ms",
                "one query ms");
    std::printf("%-28s %12.2f %12.2f %14s %16s\n", "signed out (no store use)", signedOut.longestMs, signedOut.p99Ms,
                "-", "-");
    std::printf("%-28s %12.2f %12.2f %14s %16.2f\n", "free", unlocked.longestMs, unlocked.p99Ms, "-",
                unlocked.longestQueryMs);
    std::printf("%-28s %12.2f %12.2f %14.0f %16.2f\n", "locked by another program", held.longestMs, held.p99Ms,
                kReferenceMs, held.longestQueryMs);
    std::printf("(%d error lines while locked: each failed store query answers \"failed\" after %d ms)\n",
                held.storeErrors, host::services::AccountStore::kBusyTimeoutMs);
    return 0;
}
