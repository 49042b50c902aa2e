// The save file as the keeper writes and reads it: real encoder bytes, round trips, unusable files kept aside,
// an unreadable file never written over, failed saves, and saves cut short by a killed process.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <random>

#include "host/platform/file.hpp"
#include "keeper_fixture.hpp"
#include "profile/game_data_snapshot.hpp"
#include "profile/save_system.hpp"

namespace keepertest {
namespace {

using game::GameData;
using game::GameDataObj;
using game::SaveSystem;
using game::save::EncodeGameData;

using SaveFileTest = KeeperFixture;

bool HasEntryContaining(const std::string& dir, const std::string& part) {
    for (const auto& n : ListDir(dir))
        if (n.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(SaveFileTest, FirstRunFileHoldsTheEncodersBytes) {
    EXPECT_EQ(SaveSystem::LoadGame(), std::nullopt);
    EXPECT_FALSE(HasEntryContaining(dir, "data.bin"));  // looking creates nothing

    Boot();
    const Bytes file = ReadBytes(SavePath());
    EXPECT_EQ(file, EncodeGameData(FirstRunRecord()));
    // Header record: type 0, root id 1, header id -1, version 1.0; then the library record (type 12).
    ASSERT_GT(file.size(), 18u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 18),
              (Bytes{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 12}));
    EXPECT_EQ(file.back(), 11);  // message end
    const std::string text(file.begin(), file.end());
    EXPECT_NE(text.find("GameData"), std::string::npos);
    EXPECT_EQ(text.find("GameData"), text.rfind("GameData"));
}

TEST_F(SaveFileTest, ProfileWithPendingUnlocksSurvivesARestart) {
    GameDataObj& k = Boot();
    k.coinNo = 1234;
    k.bestScore = 98765;
    k.characterUnlocked[3] = k.characterUnlocked[18] = true;
    k.characterSelected = 3;
    k.isFbGet = k.isIgGet2 = k.isIgGet3 = true;
    k.PendingUnlockNo = 2;
    k.PendingUnlock = {20, 5, 21};  // longer than counted: only two entries are written
    k.SaveData();

    GameData want = game::MakeGameData(k);
    EXPECT_EQ(want.PendingUnlock, std::optional(std::vector<std::int32_t>{20, 5}));
    EXPECT_EQ(ReadBytes(SavePath()), EncodeGameData(want));

    Restart();
    GameDataObj& again = Boot();
    EXPECT_EQ(game::MakeGameData(again), want);
    EXPECT_EQ(again.PendingUnlock, (std::vector<std::int32_t>{20, 5}));

    // No count: the record holds a null, and loading it keeps the live list but counts none of it.
    again.PendingUnlockNo = 0;
    again.PendingUnlock = {3, 4};
    again.SaveData();
    EXPECT_EQ(SavedRecord().PendingUnlock, std::nullopt);
    again.PendingUnlockNo = 7;
    again.LoadGameData();
    EXPECT_EQ(again.PendingUnlockNo, 0);
    EXPECT_EQ(again.PendingUnlock, (std::vector<std::int32_t>{3, 4}));
}

TEST_F(SaveFileTest, UnusableFilesAreKeptAsideBeforeTheFirstRunProfileIsWritten) {
    const Bytes good = EncodeGameData(FirstRunRecord());
    Bytes otherClass = good;
    const std::string text(good.begin(), good.end());
    otherClass[text.find("GameData") + 7] = 'X';  // a root record of class "GameDatX"
    GameData shortList = FirstRunRecord();  // three pending counted, two written
    shortList.PendingUnlockNo = 3;
    shortList.PendingUnlock = std::vector<std::int32_t>{4, 5};
    Bytes huge = good;  // a whole record, then stray bytes past 1 MiB
    huge.resize(SaveSystem::kMaxSaveBytes + 1, 0);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"not a stream", Bytes{0x42, 0x13, 0x00, 0x99}},
        {"cut short", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"empty", Bytes{}},
        {"a record the game cannot use", EncodeGameData(shortList)},
        {"larger than 1 MiB", huge},
        {"a root of another class", otherClass},
    };
    const std::string base = SavePath() + ".corrupt-20261223T101500Z";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        StopRuntime();  // its quit save would replace the file
        WriteBytes(SavePath(), c.bytes);
        errors.clear();
        Restart();
        GameDataObj& k = Boot();
        EXPECT_EQ(k.coinNo, 10) << c.what;
        EXPECT_EQ(ReadBytes(SavePath()), good) << c.what;
        ASSERT_EQ(errors.size(), 1u) << c.what;
        // The same second each time: later copies take the next free suffix and never replace an earlier one.
        const std::string aside = i == 0 ? base : base + "-" + std::to_string(i + 1);
        EXPECT_NE(errors[0].find(aside), std::string::npos) << errors[0];
        for (std::size_t j = 0; j <= i; ++j)
            EXPECT_EQ(ReadBytes(j == 0 ? base : base + "-" + std::to_string(j + 1)), cases[j].bytes) << c.what;
    }
}

// Runs `check` in a child process as a user who may not read a mode-000 file (the nobody user when running
// as root). The child's exit code: 0 all good, 77 no such user could be had, else the number of failures.
int RunAsUnprivileged(const std::function<int()>& check) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(77);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST_F(SaveFileTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    GameData d = FirstRunRecord();
    d.coinNo = 500;
    const Bytes original = EncodeGameData(d);
    WriteBytes(SavePath(), original);
    ASSERT_EQ(::chmod(SavePath().c_str(), 0), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);  // the folder stays writable: nothing but the rule keeps the file

    const int code = RunAsUnprivileged([this] {
        int failures = 0;
        auto check = [&](bool ok, const char* what) {
            if (!ok) std::fprintf(stderr, "child: %s\n", what), ++failures;
        };
        GameDataObj& k = Boot();
        check(k.coinNo == 10 && k.presentSec == 1799, "plays on the first-run profile");
        check(errors.size() == 1 && errors[0].find("cannot read") != std::string::npos, "one error line");
        k.coinNo = 42;
        k.SaveData();
        rt->SetPaused(true);
        rt->Quit();
        check(errors.size() == 1, "refused saves log nothing more");
        return failures;
    });
    if (code == 77) GTEST_SKIP() << "cannot switch to an unprivileged user here";
    EXPECT_EQ(code, 0);
    ASSERT_EQ(::chmod(SavePath().c_str(), 0644), 0);
    EXPECT_EQ(ReadBytes(SavePath()), original);
    EXPECT_FALSE(HasEntryContaining(dir, "data.bin.tmp-"));
    EXPECT_FALSE(HasEntryContaining(dir, ".corrupt-"));

    // A later start that can read it plays on it and saves again.
    Restart();
    GameDataObj& k = Boot();
    EXPECT_EQ(k.coinNo, 500);
    k.coinNo = 501;
    k.SaveData();
    EXPECT_EQ(SavedRecord().coinNo, 501);
}

TEST_F(SaveFileTest, AFailedSaveLogsOneErrorLineAndKeepsTheOldFile) {
    GameDataObj& k = Boot();
    k.coinNo = 30;
    k.SaveData();
    const Bytes good = ReadBytes(SavePath());

    // Something that cannot be replaced by a file stands where the save goes.
    std::filesystem::remove(SavePath());
    std::filesystem::create_directory(SavePath());
    errors.clear();
    k.SaveData();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot write"), std::string::npos) << errors[0];
    k.SaveData();
    EXPECT_EQ(errors.size(), 2u);  // one line per failed save
    EXPECT_TRUE(std::filesystem::is_directory(SavePath()));
    EXPECT_FALSE(HasEntryContaining(dir, "data.bin.tmp-"));
}

TEST_F(SaveFileTest, KillingTheGameMidSaveLeavesAWholeRecord) {
    std::mt19937 rng(20261223);
    std::int32_t last = -1;
    int rounds = 200, withFile = 0;
    for (int round = 0; round < rounds; ++round) {
        std::fflush(nullptr);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            GameDataObj p;  // a detached profile: saving needs no scene
            p.characterUnlocked[0] = true;
            for (std::int32_t i = 0;; ++i) {
                p.coinNo = round * 1000000 + i;
                p.PendingUnlockNo = i % 4;
                p.PendingUnlock.assign(static_cast<std::size_t>(i % 4), 18 + i % 4);
                SaveSystem::SaveGame(p);
            }
        }
        ::usleep(static_cast<useconds_t>(rng() % 4000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        host::platform::ReadResult r = host::platform::ReadFile(SavePath());
        if (r.status == host::platform::ReadResult::Status::Missing) {
            ASSERT_EQ(last, -1) << "the save file went missing in round " << round;
            continue;
        }
        auto decoded = game::save::DecodeGameData(r.bytes);
        ASSERT_EQ(decoded.status, game::save::DecodeStatus::Ok) << "round " << round << ": " << decoded.error;
        ASSERT_GE(decoded.data->coinNo, last) << "an older record came back in round " << round;
        last = decoded.data->coinNo;
        ++withFile;
    }
    EXPECT_GT(withFile, rounds / 2);
    // Temporaries of the killed writers are cleared at the next load.
    EXPECT_TRUE(SaveSystem::LoadGame().has_value());
    EXPECT_FALSE(HasEntryContaining(dir, "data.bin.tmp-"));
}

// Records the format does not bound load as they are; the keeper plays them safely and saves what it plays.
TEST_F(SaveFileTest, ValuesTheRecordDoesNotBoundAreMadeSafeWhereUsed) {
    struct Case {
        const char* what;
        std::function<void(GameData&)> edit;
        std::int32_t selected;                // in the live profile
        std::vector<std::int32_t> pending;  // counted live entries
    };
    std::vector<std::int32_t> thousand(1000);
    for (std::size_t i = 0; i < thousand.size(); ++i) thousand[i] = static_cast<std::int32_t>(i % 22);
    const std::vector<Case> cases = {
        {"selected 40", [](GameData& d) { d.characterSelected = 40; }, 0, {}},
        {"selected -7", [](GameData& d) { d.characterSelected = -7; }, 0, {}},
        {"selected 21 stays", [](GameData& d) { d.characterSelected = 21; }, 21, {}},
        {"count below 0, no list", [](GameData& d) { d.PendingUnlockNo = -5; d.PendingUnlock.reset(); }, 0, {}},
        {"entries that name no skin",
         [](GameData& d) { d.PendingUnlockNo = 4; d.PendingUnlock = std::vector<std::int32_t>{5, 99, -1, 7}; }, 0, {5, 7}},
        {"a thousand entries",
         [&](GameData& d) { d.PendingUnlockNo = 1000; d.PendingUnlock = thousand; }, 0, thousand},
    };
    for (const Case& c : cases) {
        StopRuntime();
        GameData record = FirstRunRecord();
        record.coinNo = 77;
        c.edit(record);
        WriteBytes(SavePath(), EncodeGameData(record));
        errors.clear();
        Restart();
        GameDataObj& k = Boot();
        EXPECT_TRUE(errors.empty()) << c.what << ": " << (errors.empty() ? "" : errors[0]);
        EXPECT_EQ(k.coinNo, 77) << c.what << ": the profile was set aside";
        EXPECT_EQ(k.characterSelected, c.selected) << c.what;
        ASSERT_EQ(k.PendingUnlockNo, static_cast<std::int32_t>(c.pending.size())) << c.what;
        EXPECT_TRUE(std::equal(c.pending.begin(), c.pending.end(), k.PendingUnlock.begin())) << c.what;
        // What it plays is what the next save writes.
        k.SaveData();
        GameData saved = SavedRecord();
        EXPECT_EQ(saved.characterSelected, c.selected) << c.what;
        EXPECT_EQ(saved.PendingUnlock.value_or(std::vector<std::int32_t>{}), c.pending) << c.what;
    }
}

}  // namespace
}  // namespace keepertest
