// The keeper inside the whole game: the driver's pause and restart-app making the background and quit saves,
// the snapshot's profile and audio sections, and SIGTERM to the windowed game saving before it ends.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "app/driver.hpp"
#include "audio/sound_manager.hpp"
#include "keeper_fixture.hpp"

namespace keepertest {
namespace {

using game::GameData;
using game::GameDataObj;
using Json = nlohmann::ordered_json;

struct GameRun : ::testing::Test {
    std::string dir;
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-keeper-app-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        host::platform::SetClock(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    GameData Saved() {
        auto r = game::save::DecodeGameData(ReadBytes(dir + "/data.bin"));
        EXPECT_EQ(r.status, game::save::DecodeStatus::Ok) << r.error;
        return r.data.value_or(GameData{});
    }
};

TEST_F(GameRun, DriverPauseAndRestartAppSaveWaitingChanges) {
    app::AppOptions opt;
    opt.headless = true;
    opt.dataDir = dir;
    opt.seed = 1;
    host::platform::TestClock clock;
    ASSERT_TRUE(clock.SetIso("2026-12-23T10:15:00Z"));
    host::platform::SetClock(&clock);
    std::string error;
    ASSERT_TRUE(app::InitPlatform(opt, &error)) << error;
    app::Driver driver(opt, clock);
    std::istringstream script("frames 2\n");
    ASSERT_EQ(driver.Run(script, "start"), 0);
    ASSERT_TRUE(driver.Execute({"restart-app"}, error)) << error;  // a running game to poke at
    ASSERT_TRUE(driver.Execute({"frames", "2"}, error)) << error;

    auto keeper = [&] { return driver.app().runtime().Find("GameDataObj")->GetComponent<GameDataObj>(); };
    keeper()->coinNo += 25;  // changes that wait for a later save
    keeper()->AddPendingUnlockSkin("Pyramid");
    EXPECT_EQ(Saved().coinNo, 10);
    ASSERT_TRUE(driver.Execute({"pause"}, error)) << error;
    EXPECT_EQ(Saved().coinNo, 35);
    EXPECT_EQ(Saved().PendingUnlock, std::optional(std::vector<std::int32_t>{18}));
    ASSERT_TRUE(driver.Execute({"resume"}, error)) << error;

    keeper()->coinNo = 36;
    ASSERT_TRUE(driver.Execute({"restart-app"}, error)) << error;
    EXPECT_EQ(Saved().coinNo, 36);
    ASSERT_TRUE(driver.Execute({"frames", "1"}, error)) << error;
    Json snap = driver.Snapshot();
    EXPECT_EQ(snap["scene"], "01");
    EXPECT_EQ(snap["profile"]["coinNo"], 36);
    EXPECT_EQ(snap["profile"]["PendingUnlock"], Json::array({18}));
    EXPECT_EQ(snap["profile"]["characterUnlocked"].size(), 22u);
    EXPECT_EQ(snap["profile"]["presentSec"], 1799);
    EXPECT_EQ(snap["profile"]["isLoaded"], false);
    EXPECT_EQ(snap["audio"]["music"], "playing");
    EXPECT_EQ(snap["audio"]["tune"], "bgmMain");

    // Effects by field name, kept across checks until a snapshot is printed (the scene's own start sound is
    // cleared first).
    testing::internal::CaptureStdout();
    ASSERT_TRUE(driver.Execute({"snapshot"}, error)) << error;
    testing::internal::GetCapturedStdout();
    auto* effects = driver.app().runtime().Find("soundManager")->GetComponent<game::soundManager>();
    effects->PlaySound(effects->restart);
    effects->PlaySound(effects->jump);
    ASSERT_TRUE(driver.Execute({"expect", "audio.played", "has", "\"jump\""}, error)) << error;
    EXPECT_EQ(driver.Snapshot()["audio"]["played"], Json::array({"restart", "jump"}));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(driver.Execute({"snapshot"}, error)) << error;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(driver.Snapshot()["audio"]["played"], Json::array());
}

TEST_F(GameRun, HeadlessScriptSeesTheProfileAndTheMusic) {
    std::ofstream(dir + "/s.qvs") << "frames 3\n"
                                     "expect profile.coinNo == 10\n"
                                     "expect profile.presentSec == 1799\n"
                                     "expect profile.timestamp == 851336100\n"
                                     "expect profile.PendingUnlock == null\n"
                                     "expect audio.music == \"playing\"\n"
                                     "expect audio.tune == \"bgmMain\"\n"
                                     "expect errors == []\n";
    const std::string cmd = std::string(QV_GAME) + " --headless --clock 2026-12-23T10:15:00Z --data-dir " + dir +
                            "/data --script " + dir + "/s.qvs > " + dir + "/out.txt 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << std::string(std::istreambuf_iterator<char>(std::ifstream(dir + "/out.txt").rdbuf()), {});
}

TEST_F(GameRun, SigtermToTheWindowedGameMakesTheQuitSave) {
    // A valid save written by another build (another library name): loading it writes nothing, so the file
    // only takes the game's own bytes when the quit save runs.
    GameData d;
    d.coinNo = 77;
    d.characterUnlocked[0] = d.characterUnlocked[4] = true;
    d.characterSelected = 4;
    d.PendingUnlockNo = 1;
    d.PendingUnlock = std::vector<std::int32_t>{18};
    const std::string path = dir + "/data.bin";
    const Bytes foreign = game::save::EncodeGameData(d, "OtherBuild, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null");
    WriteBytes(path, foreign);

    std::fflush(nullptr);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Under the sanitizers the GL driver's own allocations, alive at exit, would turn the exit code to 1;
        // this test is about the save, so leak checking of the windowed game is left to its own tests.
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        std::freopen((dir + "/out.txt").c_str(), "w", stdout);
        std::freopen((dir + "/err.txt").c_str(), "w", stderr);
        ::execl(QV_GAME, QV_GAME, "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Running: the present clock has been stored once.
    bool running = false;
    for (int i = 0; i < 400 && !running; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        running = std::filesystem::exists(dir + "/prefs.txt");
    }
    EXPECT_TRUE(running) << "the game did not start within 20 s";
    EXPECT_EQ(ReadBytes(path), foreign);
    ::kill(pid, SIGTERM);
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 400 && !ended; ++i) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the game did not end within 20 s of SIGTERM";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadBytes(path), game::save::EncodeGameData(d));
}

}  // namespace
}  // namespace keepertest
