// Shared set-up for the service tests: a scratch data folder (preferences, save file, account store), a test
// clock, captured log lines, quick stand-in settings, and a headless Runtime with input and the Services system.
// Scene "01" holds the profile keeper, a reward taker named "GameController" and the persistent start canvas
// with its animator and the service wrappers; "setting" and "skin" are empty. Restart() is a later start of the
// game on the same folder.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/services.hpp"
#include "host/anim/animator.hpp"
#include "host/anim/controller.hpp"
#include "host/api.hpp"
#include "host/platform/clock.hpp"
#include "host/platform/paths.hpp"
#include "host/platform/prefs.hpp"
#include "host/platform/settings.hpp"
#include "host/services/account_store.hpp"
#include "host/services/overlays.hpp"
#include "host/services/services.hpp"
#include "host/ui/input.hpp"
#include "profile/game_data_obj.hpp"
#include "profile/reward_receiver.hpp"
#include "profile/save_codec.hpp"
#include "services/ads_manager.hpp"
#include "services/play_game_controller.hpp"

namespace servicestest {

using Bytes = std::vector<std::uint8_t>;
namespace hs = host::services;
namespace pf = host::platform;

// 2026-12-23T10:15:00Z.
inline constexpr double kNow = 1798020900.0;

// Stands in for the run controller: counts the rewards that reach it.
struct RewardTaker : host::Behaviour, game::RewardReceiver {
    static inline int rewards = 0;
    void GetReward() override { ++rewards; }
};

inline std::shared_ptr<const host::anim::Controller> StartCanvasController() {
    host::anim::Controller c("startCanvas");
    c.Trigger("endscene");
    c.Bool("startscene");
    c.State({.name = "idle"});
    return c.Build();
}

inline game::GameData Record(std::int32_t coins, std::vector<std::int32_t> pending = {}) {
    game::GameData d;
    d.coinNo = coins;
    d.characterUnlocked[0] = true;
    d.PendingUnlockNo = static_cast<std::int32_t>(pending.size());
    if (!pending.empty()) d.PendingUnlock = std::move(pending);
    return d;
}

struct ServicesFixture : ::testing::Test {
    std::string dir;
    pf::TestClock clock{kNow};
    pf::Settings settings;
    std::unique_ptr<host::Runtime> rt;
    std::unique_ptr<host::ui::InputSystem> input;
    std::unique_ptr<hs::Services> services;
    static inline std::vector<std::string> lines, errors;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-services-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        pf::SetDataDirOverride(dir);
        pf::SetClock(&clock);
        pf::Prefs().Open(dir + "/prefs.txt");
        ClearLog();
        host::SetLogSink([](std::string_view line, bool error) { (error ? errors : lines).emplace_back(line); });
        settings.services.answerDelay = 0.25;
        settings.ads.loadSeconds = 1.0;
        settings.ads.videoSeconds = 2.0;
        Apply();
        game::GameDataObj::isSignedInQuery = nullptr;
        game::GameDataObj::savedGameClient = {};
        RewardTaker::rewards = 0;
        StartRuntime();
    }

    void TearDown() override {
        StopRuntime();
        pf::Prefs().Open("");
        pf::SetClock(nullptr);
        pf::SetSettings(pf::Settings{});
        game::GameDataObj::isSignedInQuery = nullptr;
        game::GameDataObj::savedGameClient = {};
        host::SetLogSink([](std::string_view, bool) {});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void Apply() { pf::SetSettings(settings); }

    void StartRuntime() {
        host::Time::time = 0;
        host::Time::fixedTime = 0;
        rt = std::make_unique<host::Runtime>();
        input = std::make_unique<host::ui::InputSystem>(*rt);
        services = std::make_unique<hs::Services>(*rt);
        rt->RegisterScene("01", [](host::Runtime& r) {
            r.NewObject("GameDataObj")->AddComponent<game::GameDataObj>();
            r.NewObject("GameController")->AddComponent<RewardTaker>();
            if (r.Find("StartCanvas")) return;  // persistent: built once
            host::GameObject* canvas = r.NewObject("StartCanvas");
            r.DontDestroyOnLoad(canvas);
            canvas->AddComponent<host::anim::Animator>(StartCanvasController());
            content::AttachServices(canvas);
        });
        for (const char* name : {"setting", "skin"}) rt->RegisterScene(name, [](host::Runtime&) {});
    }

    void StopRuntime() {
        if (!rt) return;
        rt->Quit();
        rt->Shutdown();
        services.reset();
        input.reset();
        rt.reset();
    }

    void Restart() {
        StopRuntime();
        pf::Prefs().Open(dir + "/prefs.txt");
        StartRuntime();
    }

    // Loads "01" and runs its first frame: the keeper has loaded locally and the silent sign-in is on its way.
    void Boot() {
        rt->LoadSceneNow("01");
        Frames(1);
    }

    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(dt);
            rt->Frame(dt);
            pf::Prefs().Tick(clock.UtcNowSeconds());
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(std::ceil(s * 60 - 1e-6))); }
    // Enough frames for any answer of the quick settings to arrive.
    void Settle() { Seconds(settings.services.answerDelay * 4 + 0.1); }

    // Runs frames until `done` holds (at most `maxSeconds`); whether it did.
    template <class P>
    bool Until(P done, double maxSeconds = 5) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // A press and release on the named button, handled in one frame.
    void Click(const char* name) {
        host::GameObject* o = rt->Find(name);
        ASSERT_NE(o, nullptr) << name;
        input->Press(o);
        input->Release(o);
        Frames(1);
    }

    template <class T>
    T* Find(const char* name) {
        host::GameObject* o = rt->Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    game::GameDataObj& Keeper() { return *Find<game::GameDataObj>("GameDataObj"); }
    game::PlayGameController& Controller() { return *Find<game::PlayGameController>("StartCanvas"); }
    game::AdsManager& Ads() { return *Find<game::AdsManager>("StartCanvas"); }
    hs::GameServices& Games() { return services->games(); }

    int Logged(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
    int LoggedError(const std::string& line) const {
        return static_cast<int>(std::count(errors.begin(), errors.end(), line));
    }
    void ClearLog() {
        lines.clear();
        errors.clear();
    }

    std::string SavePath() const { return dir + "/data.bin"; }
    static Bytes ReadFile(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return Bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    void WriteLocalSave(const game::GameData& d) {
        const Bytes b = game::save::EncodeGameData(d);
        std::ofstream(SavePath(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }

    // The account store, reached the way another program on this device would (its own connection).
    std::string StorePath() const { return dir + "/services.db"; }
    std::optional<hs::StoredSavedGame> CloudSave(const std::string& account = "Player") {
        hs::AccountStore store;
        EXPECT_TRUE(store.Open(StorePath()));
        return store.ReadSavedGame(account, game::GameDataObj::kSavedGameName);
    }
    void PutCloudSave(const Bytes& bytes, const std::string& account = "Player") {
        hs::AccountStore store;
        ASSERT_TRUE(store.Open(StorePath()));
        ASSERT_TRUE(store.WriteSavedGame(account, game::GameDataObj::kSavedGameName, bytes, "earlier", kNow - 60));
    }
    // An account that signed in on this device before: the next silent sign-in succeeds.
    void RememberAccount(const std::string& account = "Player") {
        hs::AccountStore store;
        ASSERT_TRUE(store.Open(StorePath()));
        ASSERT_TRUE(store.Remember(account, kNow - 3600));
    }
    std::optional<game::GameData> CloudRecord() {
        std::optional<hs::StoredSavedGame> g = CloudSave();
        if (!g) return std::nullopt;
        game::save::DecodeResult r = game::save::DecodeGameData(g->data);
        return r.data;
    }
};

}  // namespace servicestest
