// Shared set-up for the cloud save tests on the whole game through the driver: a scratch data folder, a test
// clock, the stand-in services' knobs (answer delay, fault switches) set before and during play, the account
// store prepared or inspected from its own connection, and helpers that run driver commands one line at a time.
#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/driver.hpp"
#include "host/platform/clock.hpp"
#include "host/platform/log.hpp"
#include "host/platform/settings.hpp"
#include "host/services/account_store.hpp"
#include "keeper_fixture.hpp"
#include "profile/pending_quit_save.hpp"

namespace keepertest {

namespace pf = host::platform;
namespace hs = host::services;
using Json = nlohmann::ordered_json;

inline game::GameData Record(std::int32_t coins, std::vector<std::int32_t> pending = {}) {
    game::GameData d = FirstRunRecord();
    d.coinNo = coins;
    d.PendingUnlockNo = static_cast<std::int32_t>(pending.size());
    if (!pending.empty()) d.PendingUnlock = std::move(pending);
    return d;
}

struct CloudGame : ::testing::Test {
    std::string dir;
    pf::TestClock clock;
    pf::Settings settings;
    std::unique_ptr<app::Driver> driver;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-cloud-game-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ASSERT_TRUE(clock.SetIso("2026-12-23T10:15:00Z"));
        pf::SetClock(&clock);
        settings.services.answerDelay = 0.2;
    }
    void TearDown() override {
        driver.reset();
        pf::SetClock(nullptr);
        pf::SetSettings(pf::Settings{});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Starts the game on the folder: the first frame runs at the first command.
    void Start() {
        app::AppOptions opt;
        opt.headless = true;
        opt.dataDir = dir;
        opt.seed = 1;
        std::string error;
        ASSERT_TRUE(app::InitPlatform(opt, &error)) << error;
        Apply();
        pf::TakeCapturedLines();  // what an earlier game logged is not this one's
        driver = std::make_unique<app::Driver>(opt, clock);
        std::istringstream nothing;
        ASSERT_EQ(driver->Run(nothing, "start"), 0);  // starts and quits before any frame: no save
        Do("restart-app");
    }
    // The stand-in reads its knobs at each request, so a change holds from the next request on.
    void Apply() { pf::SetSettings(settings); }

    // One driver command line.
    void Do(const std::string& line) {
        std::string error;
        std::vector<std::string> words = app::Driver::Split(line, error);
        ASSERT_TRUE(error.empty()) << line << ": " << error;
        ASSERT_TRUE(driver->Execute(words, error)) << line << ": " << error;
    }
    bool Try(const std::string& line) {
        std::string error;
        return driver->Execute(app::Driver::Split(line, error), error);
    }
    Json Snap() { return driver->Snapshot(); }
    Json Profile() { return Snap()["profile"]; }
    // Lines logged since the start (of the given section: "log" or "errors"), equal to or holding the text.
    int Logged(const std::string& line, const char* section = "log") {
        const Json snap = Snap();
        int n = 0;
        for (const auto& l : snap[section]) n += l.get<std::string>() == line;
        return n;
    }
    int LoggedHaving(const std::string& part, const char* section = "log") {
        const Json snap = Snap();
        int n = 0;
        for (const auto& l : snap[section]) n += l.get<std::string>().find(part) != std::string::npos;
        return n;
    }

    std::string StorePath() const { return dir + "/services.db"; }
    std::string SavePath() const { return dir + "/data.bin"; }
    std::string PendingPath(const std::string& account = "Player") const {
        return dir + "/" + game::PendingQuitSaveFileName(account);
    }
    void WriteLocalSave(const game::GameData& d) { WriteBytes(SavePath(), game::save::EncodeGameData(d)); }
    game::GameData LocalSave() {
        auto r = game::save::DecodeGameData(ReadBytes(SavePath()));
        EXPECT_EQ(r.status, game::save::DecodeStatus::Ok) << r.error;
        return r.data.value_or(game::GameData{});
    }
    // An account that signed in here before (the launch's silent sign-in succeeds) and its cloud save.
    void PrepareAccount(std::optional<Bytes> cloud, double modified = kNow - 60) {
        hs::AccountStore store;
        ASSERT_TRUE(store.Open(StorePath()));
        ASSERT_TRUE(store.Remember("Player", kNow - 3600));
        if (cloud) {
            ASSERT_TRUE(store.WriteSavedGame("Player", game::GameDataObj::kSavedGameName, *cloud, "earlier", modified));
        }
    }
    std::optional<hs::StoredSavedGame> CloudSave() {
        hs::AccountStore store;
        EXPECT_TRUE(store.Open(StorePath()));
        return store.ReadSavedGame("Player", game::GameDataObj::kSavedGameName);
    }
    std::optional<game::GameData> CloudRecord() {
        std::optional<hs::StoredSavedGame> g = CloudSave();
        if (!g) return std::nullopt;
        return game::save::DecodeGameData(g->data).data;
    }
};

// Another program's connection holding the account store locked until it goes.
struct StoreLock {
    sqlite3* db = nullptr;
    explicit StoreLock(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    ~StoreLock() {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
};

}  // namespace keepertest
