// The profile keeper: first run, present-clock catch-up and store, pending unlocks, reward routing, the single
// instance, the quit and background saves and the signed-in branch.
#include <limits>

#include "keeper_fixture.hpp"
#include "profile/save_system.hpp"

namespace keepertest {
namespace {

using game::GameData;
using game::GameDataObj;
namespace pf = host::platform;

using KeeperTest = KeeperFixture;

TEST_F(KeeperTest, FirstLaunchCreatesTheFirstRunProfileAndStoresThePresentClock) {
    GameDataObj& k = Boot();
    EXPECT_EQ(k.coinNo, 10);
    EXPECT_EQ(k.presentSec, 1799);  // stays 1799 after the catch-up
    EXPECT_EQ(k.characterSelected, 0);
    EXPECT_TRUE(k.characterUnlocked[0]);
    EXPECT_EQ(std::count(k.characterUnlocked.begin(), k.characterUnlocked.end(), true), 1);
    EXPECT_EQ(k.PendingUnlockNo, 0);
    EXPECT_FALSE(k.isLoaded);  // a local load leaves readiness to the sign-in
    EXPECT_EQ(k.totalcharacterno_nonconst, 22);
    ASSERT_EQ(k.skinname.size(), 22u);
    EXPECT_EQ(k.skinname[18], "Pyramid");
    EXPECT_EQ(SavedRecord(), FirstRunRecord());
    EXPECT_TRUE(errors.empty());

    // The first store cycle ran in that frame and the store wrote it.
    EXPECT_EQ(pf::Prefs().GetInt("presentSec"), 1799);
    EXPECT_EQ(pf::Prefs().GetInt("timestamp"), kNowE);
    EXPECT_FALSE(pf::Prefs().Dirty());
}

TEST_F(KeeperTest, PresentClockCatchesUpAgainstTheWallClock) {
    struct Case {
        std::int32_t presentSec, timestamp;
        std::int32_t want;
    };
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    for (const Case& c : {Case{600, kNowE - 100, 500}, Case{600, kNowE - 700, 0}, Case{600, kNowE + 5000, 1799},
                          Case{0, kNowE, 0}, Case{1799, kNowE - 1, 1798},
                          // 32-bit wrap-around: max + 1799 wraps negative, and min - now wraps positive.
                          Case{1799, max, 1799}, Case{0, min, 1799}}) {
        StopRuntime();
        WriteBytes(SavePath(), game::save::EncodeGameData(FirstRunRecord()));
        pf::Prefs().SetInt("presentSec", c.presentSec);
        pf::Prefs().SetInt("timestamp", c.timestamp);
        pf::Prefs().Flush();
        Restart();
        EXPECT_EQ(Boot().presentSec, c.want) << c.presentSec << " stored at " << c.timestamp;
    }
}

TEST_F(KeeperTest, ResumeRereadsTheStoredClockAndCatchesUp) {
    GameDataObj& k = Boot();
    k.presentSec = 900;
    Frames(70);  // a store cycle writes 900 with the time of that moment
    ASSERT_EQ(pf::Prefs().GetInt("presentSec"), 900);
    const std::int32_t storedAt = pf::Prefs().GetInt("timestamp");
    k.presentSec = 5;  // not stored yet: resume goes by the stored value
    k.coinNo = 33;
    clock.Advance(300);
    k.ResumeFromPause();
    EXPECT_EQ(k.presentSec, 900 - (k.SecondsSinceEpochStart() - storedAt));
    EXPECT_GT(k.presentSec, 590);
    EXPECT_LE(k.presentSec, 600);
    EXPECT_EQ(k.coinNo, 33);  // the profile is not reloaded
}

TEST_F(KeeperTest, PresentClockIsStoredAboutOnceASecond) {
    GameDataObj& k = Boot();
    k.presentSec = 42;
    Frames(30);  // half a second: the cycle that stored 1799 is still waiting
    EXPECT_EQ(pf::Prefs().GetInt("presentSec"), 1799);
    EXPECT_FALSE(k.saveBool);
    Frames(35);
    EXPECT_EQ(pf::Prefs().GetInt("presentSec"), 42);
    EXPECT_EQ(pf::Prefs().GetInt("timestamp"), k.SecondsSinceEpochStart());
}

TEST_F(KeeperTest, PendingUnlocksAppendOnlyNewUnownedSkins) {
    struct Case {
        const char* what;
        std::int32_t startCount;
        std::vector<std::int32_t> startList;
        std::vector<const char*> names;
        std::vector<std::int32_t> want;
    };
    const std::vector<Case> cases = {
        {"twice the same", 0, {}, {"Pyramid", "Pyramid"}, {18}},
        {"an owned skin", 0, {}, {"Mushroom"}, {}},
        {"a name not in the table", 0, {}, {"Nobody", ""}, {}},
        {"in the order won", 0, {}, {"Photon", "Vornik", "Building"}, {21, 16, 19}},
        {"uncounted entries are dropped", 0, {7, 8}, {"Pyramid"}, {18}},
        {"only counted entries are duplicates", 1, {18, 19}, {"Building", "Pyramid"}, {18, 19}},
    };
    GameDataObj& k = Boot();
    const Bytes saved = ReadBytes(SavePath());
    for (const Case& c : cases) {
        k.characterUnlocked = {};
        k.characterUnlocked[0] = k.characterUnlocked[5] = true;
        k.PendingUnlockNo = c.startCount;
        k.PendingUnlock = c.startList;
        for (const char* name : c.names) k.AddPendingUnlockSkin(name);
        EXPECT_EQ(k.PendingUnlockNo, static_cast<std::int32_t>(c.want.size())) << c.what;
        EXPECT_EQ(std::vector<std::int32_t>(k.PendingUnlock.begin(), k.PendingUnlock.begin() + k.PendingUnlockNo),
                  c.want)
            << c.what;
    }
    // Adding saves nothing: the entries reach the file with the next save.
    EXPECT_EQ(ReadBytes(SavePath()), saved);
    k.SaveData();
    EXPECT_EQ(SavedRecord().PendingUnlock, std::optional(std::vector<std::int32_t>{18, 19}));
}

TEST_F(KeeperTest, NamesAreEmptyUntilSceneStartSoEarlyUnlocksAddNothing) {
    rt->LoadSceneNow("01");
    GameDataObj& k = *Keeper();  // awake, not started
    k.AddPendingUnlockSkin("Pyramid");
    EXPECT_EQ(k.PendingUnlockNo, 0);
}

TEST_F(KeeperTest, RewardGoesToTheActiveScenesReceiverOnly) {
    GameDataObj& k = Boot();
    k.ReceiveRewardSignal();
    rt->LoadSceneNow("price");
    Frames(1);
    k.ReceiveRewardSignal();
    for (const char* other : {"skin", "pricenormal"}) {
        rt->LoadSceneNow(other);
        Frames(1);
        k.ReceiveRewardSignal();  // dropped, though objects of those names exist here
    }
    EXPECT_EQ(RewardTaker::calls, (std::vector<std::string>{"GameController", "pay"}));
}

TEST_F(KeeperTest, ASecondKeeperRemovesItselfAndLeavesTheProfileAlone) {
    GameDataObj& k = Boot();
    k.coinNo = 55;
    k.PendingUnlock = {3};
    k.PendingUnlockNo = 1;
    k.presentSec = 77;
    pf::Prefs().SetInt("isMuteSound", 1);  // a fresh keeper would read this into the class-wide flag
    const Bytes saved = ReadBytes(SavePath());
    rt->LoadSceneNow("01");
    Frames(2);
    EXPECT_EQ(CountNamed("GameDataObj"), 1);
    EXPECT_EQ(Keeper(), &k);
    EXPECT_EQ(k.coinNo, 55);
    EXPECT_EQ(k.PendingUnlockNo, 1);
    EXPECT_EQ(k.presentSec, 77);
    EXPECT_EQ(GameDataObj::isMuteSound, 0);
    EXPECT_EQ(ReadBytes(SavePath()), saved);
}

TEST_F(KeeperTest, GoingToTheBackgroundAndQuittingSaveWaitingChanges) {
    GameDataObj& k = Boot();
    k.coinNo = 17;
    k.AddPendingUnlockSkin("Photon");
    rt->SetPaused(true);
    EXPECT_EQ(SavedRecord().coinNo, 17);
    EXPECT_EQ(SavedRecord().PendingUnlock, std::optional(std::vector<std::int32_t>{21}));
    rt->SetPaused(false);
    k.bestScore = 321;
    rt->Quit();
    EXPECT_EQ(SavedRecord().bestScore, 321);

    Restart();
    GameDataObj& again = Boot();
    EXPECT_EQ(again.coinNo, 17);
    EXPECT_EQ(again.bestScore, 321);
    EXPECT_EQ(again.PendingUnlockNo, 1);
}

TEST_F(KeeperTest, AKeeperThatHasNotLoadedNeverSavesOnPause) {
    WriteBytes(SavePath(), game::save::EncodeGameData(FirstRunRecord()));
    const Bytes saved = ReadBytes(SavePath());
    rt->LoadSceneNow("01");  // awake with the creation profile (0 coins), not loaded yet
    rt->SetPaused(true);
    rt->Quit();
    EXPECT_EQ(ReadBytes(SavePath()), saved);
}

TEST_F(KeeperTest, SignedInTheLocalProfileIsInPlayUntilTheCloudProfileIsRead) {
    game::GameData local = FirstRunRecord();
    local.coinNo = 42;
    WriteBytes(SavePath(), game::save::EncodeGameData(local));
    GameDataObj::isSignedInQuery = [] { return true; };
    GameDataObj& k = Boot();
    EXPECT_EQ(k.coinNo, 42);  // the cloud read has only started (no saved-game client here: it never answers)
    EXPECT_FALSE(k.cloudProfileInPlay());
    k.coinNo = 99;
    k.SaveData();  // nothing may go to the cloud yet: the save goes to the file, as a signed-out one would
    EXPECT_EQ(SavedRecord().coinNo, 99);
    GameDataObj::isSignedInQuery = [] { return false; };
    k.coinNo = 100;
    k.SaveData();
    EXPECT_EQ(SavedRecord().coinNo, 100);
}

}  // namespace
}  // namespace keepertest
