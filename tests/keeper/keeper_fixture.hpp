// Shared set-up for the keeper and audio tests: a scratch data folder, a test clock at a fixed UTC time, the
// preference store opened there, captured log lines, and a headless Runtime (silent recording audio) whose
// scenes are built from the game's persistent objects. Restart() is a later start of the game on the same folder.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/bgm_manager.hpp"
#include "audio/claw_bgm_manager.hpp"
#include "audio/sound_manager.hpp"
#include "content/persistent.hpp"
#include "host/api.hpp"
#include "host/audio/audio_source.hpp"
#include "host/platform/clock.hpp"
#include "host/platform/log.hpp"
#include "host/platform/paths.hpp"
#include "host/platform/prefs.hpp"
#include "profile/game_data_obj.hpp"
#include "profile/reward_receiver.hpp"
#include "profile/save_codec.hpp"

namespace keepertest {

using Bytes = std::vector<std::uint8_t>;

// 2026-12-23T10:15:00Z and the same moment in the keeper's time base (seconds since 2000-01-01).
inline constexpr double kNow = 1798020900.0;
inline constexpr std::int32_t kNowE = static_cast<std::int32_t>(kNow - 946684800.0);

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
inline void WriteBytes(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(b.data()),
                                                                  static_cast<std::streamsize>(b.size()));
}
inline std::vector<std::string> ListDir(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline game::GameData FirstRunRecord() {
    game::GameData d;
    d.coinNo = 10;
    d.characterUnlocked[0] = true;
    return d;
}

// Stands in for the run controller and the prize room's pay control.
struct RewardTaker : host::Behaviour, game::RewardReceiver {
    static inline std::vector<std::string> calls;
    void GetReward() override { calls.push_back(gameObject()->name()); }
};

struct KeeperFixture : ::testing::Test {
    std::string dir;
    host::platform::TestClock clock{kNow};
    std::unique_ptr<host::Runtime> rt;
    std::unique_ptr<host::AudioSystem> audio;
    static inline std::vector<std::string> errors, lines;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-keeper-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        host::platform::SetDataDirOverride(dir);
        host::platform::SetLogEcho(false);
        host::platform::SetLogFile("");
        host::platform::SetClock(&clock);
        host::platform::Prefs().Open(dir + "/prefs.txt");
        errors.clear();
        lines.clear();
        host::SetLogSink([](std::string_view line, bool error) { (error ? errors : lines).emplace_back(line); });
        game::GameDataObj::isMuteSound = 0;
        game::GameDataObj::isMuteMusic = 0;
        game::GameDataObj::isSignedInQuery = nullptr;
        RewardTaker::calls.clear();
        StartRuntime();
    }

    void TearDown() override {
        StopRuntime();
        host::platform::Prefs().Open("");
        host::platform::SetClock(nullptr);
        host::SetLogSink([](std::string_view, bool) {});
        std::error_code ec;
        for (auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }

    void StartRuntime() {
        host::Time::time = 0;
        host::Time::fixedTime = 0;
        rt = std::make_unique<host::Runtime>();
        audio = std::make_unique<host::AudioSystem>(*rt, false);
        rt->RegisterScene("01", [](host::Runtime& r) {
            content::BuildPersistentObjects(r);
            r.NewObject("GameController")->AddComponent<RewardTaker>();
        });
        rt->RegisterScene("price", [](host::Runtime& r) {
            content::BuildClawBgmManager(r);
            r.NewObject("pay")->AddComponent<RewardTaker>();
        });
        // Scenes with nobody to pay a reward to, whatever their objects are called.
        for (const char* name : {"skin", "pricenormal"})
            rt->RegisterScene(name, [](host::Runtime& r) {
                r.NewObject("GameController")->AddComponent<RewardTaker>();
                r.NewObject("pay")->AddComponent<RewardTaker>();
            });
    }

    void StopRuntime() {
        if (!rt) return;
        rt->Quit();
        rt->Shutdown();
        audio.reset();
        rt.reset();
    }

    // A later start of the game on the same data folder and preference file.
    void Restart() {
        StopRuntime();
        host::platform::Prefs().Open(dir + "/prefs.txt");
        StartRuntime();
    }

    // Loads "01" and runs its first frame: the keeper has loaded and caught the present clock up.
    game::GameDataObj& Boot() {
        rt->LoadSceneNow("01");
        Frames(1);
        return *Keeper();
    }

    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(dt);
            rt->Frame(dt);
            host::platform::Prefs().Tick(clock.UtcNowSeconds());
        }
    }

    template <class T = game::GameDataObj>
    T* Find(const char* name) {
        host::GameObject* o = rt->Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    game::GameDataObj* Keeper() { return Find<game::GameDataObj>("GameDataObj"); }

    int CountNamed(const std::string& name) {
        int n = 0;
        for (host::GameObject* o : rt->LiveObjects()) n += o->name() == name;
        return n;
    }

    std::string SavePath() const { return dir + "/data.bin"; }
    game::GameData SavedRecord() {
        auto r = game::save::DecodeGameData(ReadBytes(SavePath()));
        EXPECT_EQ(r.status, game::save::DecodeStatus::Ok) << r.error;
        return r.data.value_or(game::GameData{});
    }
};

}  // namespace keepertest
