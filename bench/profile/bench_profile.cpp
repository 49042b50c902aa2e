// Profile keeper benchmarks: one SaveData (snapshot, encode and crash-safe write of data.bin), one load (read and
// decode), one decode alone, and a simulated 60 s run at 60 fps in which the profile is saved every 0.5 s (coin
// drops) and the preferences are stored every second, reporting the longest and the 99th-percentile frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_manager.hpp"
#include "content/persistent.hpp"
#include "host/api.hpp"
#include "host/audio/audio_source.hpp"
#include "host/platform/clock.hpp"
#include "host/platform/file.hpp"
#include "host/platform/log.hpp"
#include "host/platform/paths.hpp"
#include "host/platform/prefs.hpp"
#include "profile/game_data_obj.hpp"
#include "profile/game_data_snapshot.hpp"
#include "profile/save_codec.hpp"
#include "profile/save_system.hpp"

namespace {

namespace pf = host::platform;

// A scratch data folder, a test clock and a headless game with the persistent objects of the first scene.
struct Game {
    std::string dir;
    pf::TestClock clock{1798020900.0};
    std::unique_ptr<host::Runtime> rt;
    std::unique_ptr<host::AudioSystem> audio;

    Game() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-bench-profile-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir = pattern;
        pf::SetDataDirOverride(dir);
        pf::SetLogEcho(false);
        pf::SetLogFile("");
        pf::SetClock(&clock);
        pf::Prefs().Open(dir + "/prefs.txt");
        rt = std::make_unique<host::Runtime>();
        audio = std::make_unique<host::AudioSystem>(*rt, false);
        rt->RegisterScene("01", content::BuildPersistentObjects);
        rt->LoadSceneNow("01");
        Frame(1.0 / 60);
    }
    ~Game() {
        rt->Shutdown();
        audio.reset();
        rt.reset();
        pf::Prefs().Open("");
        pf::SetClock(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Frame(double dt) {
        clock.Advance(dt);
        rt->Frame(dt);
        pf::Prefs().Tick(clock.UtcNowSeconds());
    }
    game::GameDataObj& Keeper() { return *rt->Find("GameDataObj")->GetComponent<game::GameDataObj>(); }
};

void FillProfile(game::GameDataObj& k) {
    k.coinNo = 123456;
    k.bestScore = 98765;
    for (int i = 0; i < game::TOTALCHARACTERNO; i += 3) k.characterUnlocked[static_cast<std::size_t>(i)] = true;
    k.PendingUnlockNo = 3;
    k.PendingUnlock = {2, 8, 19};
}

void BM_SaveData(benchmark::State& state) {
    Game g;
    game::GameDataObj& k = g.Keeper();
    FillProfile(k);
    for (auto _ : state) {
        k.coinNo = host::WrapAdd(k.coinNo, 1);
        k.SaveData();
    }
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

void BM_LoadGame(benchmark::State& state) {
    Game g;
    FillProfile(g.Keeper());
    g.Keeper().SaveData();
    for (auto _ : state) {
        auto r = game::SaveSystem::LoadGame();
        if (!r) state.SkipWithError("no record");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMicrosecond);

void BM_Decode(benchmark::State& state) {
    Game g;
    FillProfile(g.Keeper());
    const auto bytes = game::GameDataObj::ObjectToByteArray(game::MakeGameData(g.Keeper()));
    for (auto _ : state) benchmark::DoNotOptimize(game::GameDataObj::ByteArrayToObject(bytes));
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMicrosecond);

// Drops a coin every 0.5 s the way a landing does: a sound, a coin more, a save.
struct CoinDropper : host::Behaviour {
    host::Ref<game::GameDataObj> keeper;
    host::Ref<game::soundManager> sounds;
    double next = 0.5;
    int saves = 0;
    void Start() override {
        keeper = host::FindComponent<game::GameDataObj>("GameDataObj");
        sounds = host::FindComponent<game::soundManager>("soundManager");
    }
    void Update() override {
        if (host::Time::time < next) return;
        next += 0.5;
        if (auto* s = sounds.get()) s->PlaySound(s->ground);
        if (auto* k = keeper.get()) {
            k->coinNo = host::WrapAdd(k->coinNo, 1);
            k->SaveData();
            ++saves;
        }
    }
};

void BM_RunFrames(benchmark::State& state) {
    std::vector<double> all;
    double saves = 0;
    for (auto _ : state) {
        Game g;
        FillProfile(g.Keeper());
        auto* dropper = g.rt->NewObject("dropper")->AddComponent<CoinDropper>();
        const double dt = 1.0 / 60;
        for (int i = 0; i < 60 * 60; ++i) {
            g.Keeper().presentSec = 1799 - i / 60;  // the present countdown changes the stored clock each second
            auto t0 = std::chrono::steady_clock::now();
            g.Frame(dt);
            auto t1 = std::chrono::steady_clock::now();
            all.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        saves += dropper->saves;
    }
    std::sort(all.begin(), all.end());
    state.counters["frames"] = static_cast<double>(all.size());
    state.counters["saves"] = saves;
    state.counters["max_ms"] = all.back();
    state.counters["p99_ms"] = all[static_cast<std::size_t>(0.99 * static_cast<double>(all.size() - 1))];
    state.counters["median_ms"] = all[all.size() / 2];
}
BENCHMARK(BM_RunFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
