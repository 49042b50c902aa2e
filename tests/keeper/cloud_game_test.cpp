// Cloud saves on the whole game through the driver, as a player meets them: saves asked for before the
// sign-in's cloud profile is read, a cloud open or read that fails, cloud bytes the game cannot read, quitting
// while signed in (online, offline, on a slow network), a follow reward when the screen is left at once, a
// locked account store, and signing out and in again.
#include "cloud_game_fixture.hpp"

namespace keepertest {
namespace {

constexpr int kDiduridi = 15;

// A saved game whose root is a record of another class: the class name differs in its last letter.
Bytes AnotherClassRecord() {
    Bytes b = game::save::EncodeGameData(Record(77));
    const std::string name = "GameData";
    auto at = std::search(b.begin(), b.end(), name.begin(), name.end());
    EXPECT_NE(at, b.end());
    if (at != b.end()) at[7] = 'X';
    return b;
}

TEST_F(CloudGame, SavesBeforeTheSignInsCloudReadGoToTheDeviceAndTheCloudProfileStillLoads) {
    // A fresh device whose account holds 500 coins in the cloud, on a slow network: before the open answers the
    // player goes to the background and back, or pages the skin screen.
    for (const char* between : {"pause;resume", "click skinButton;wait 1;click skinRight;click skinRight"}) {
        SCOPED_TRACE(between);
        driver.reset();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        PrepareAccount(game::save::EncodeGameData(Record(500)));
        settings.services.answerDelay = 1.2;
        Start();
        Do("wait 1.3");
        ASSERT_EQ(Logged("Signed in"), 1);
        ASSERT_EQ(Profile()["isLoaded"], false);
        std::stringstream lines(between);
        for (std::string line; std::getline(lines, line, ';');) Do(line);
        EXPECT_EQ(Profile()["isLoaded"], false) << "the cloud read is still on its way";
        Do("until profile.isLoaded == true 6");
        EXPECT_EQ(Profile()["coinNo"], 500);
        EXPECT_EQ(Logged("Load success"), 1);
        EXPECT_EQ(Logged("Save success"), 0) << "nothing was committed before the read";
        EXPECT_EQ(CloudRecord()->coinNo, 500);
        EXPECT_EQ(LocalSave().coinNo, 10);  // the save made meanwhile went to the device's own profile
        // From now on saves go to the cloud.
        Do("pause");
        Do("resume");
        Do("until log has \"Save success\" 6");
        EXPECT_EQ(CloudRecord()->coinNo, 500);
        settings.services.answerDelay = 0.2;  // a quick quit save
        Apply();
    }
}

TEST_F(CloudGame, AFailedCloudOpenOrReadEndsWithTheLocalProfileLoadedAndIsTriedAgainLater) {
    for (bool openFails : {true, false}) {
        SCOPED_TRACE(openFails ? "open fails" : "read fails");
        driver.reset();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        WriteLocalSave(Record(42));
        PrepareAccount(game::save::EncodeGameData(Record(500)));
        const double modified = CloudSave()->modifiedUtc;
        settings.services.answerDelay = 0.5;
        settings.services.openFails = openFails;
        settings.services.readFails = !openFails;
        Start();
        Do("wait 0.55");
        ASSERT_EQ(Logged("Signed in"), 1);
        Do("pause");  // a save asked for while the read is on its way
        Do("resume");
        Do("until profile.isLoaded == true 5");
        EXPECT_EQ(Profile()["coinNo"], 42);
        EXPECT_EQ(Logged("Cloud profile unavailable, playing with the local profile"), 1);

        // The network is back. Within 30 s of the last try a save asks for no read ...
        settings.services.openFails = settings.services.readFails = false;
        Apply();
        Do("pause");
        Do("resume");
        Do("wait 2");
        EXPECT_EQ(Profile()["coinNo"], 42);
        EXPECT_EQ(Logged("Save success"), 0);
        EXPECT_EQ(CloudSave()->modifiedUtc, modified) << "nothing goes to the cloud before a read";
        // ... after that the next resume reads the cloud profile, which replaces the local one.
        Do("clock +31");
        Do("pause");
        Do("resume");
        Do("until profile.coinNo == 500 5");
        EXPECT_EQ(Logged("Load success"), 1);
        EXPECT_EQ(LocalSave().coinNo, 42);
    }
}

TEST_F(CloudGame, CloudBytesTheGameCannotReadAreNeverWrittenOver) {
    game::GameData broken = Record(500, {7});
    broken.PendingUnlockNo = 3;  // more than the list holds
    const Bytes invalid = game::save::EncodeGameData(broken);
    ASSERT_EQ(game::save::DecodeGameData(invalid).status, game::save::DecodeStatus::Invalid);
    ASSERT_EQ(game::save::DecodeGameData(AnotherClassRecord()).status, game::save::DecodeStatus::NotGameData);
    struct Case {
        const char* what;
        Bytes cloud;
        bool writtenBack;  // a record of another class restarts coins and clock and is written back
    };
    for (const Case& c : {Case{"not a stream", {0x00, 0x01, 0xff, 0x42}, false}, Case{"invalid record", invalid, false},
                          Case{"another class", AnotherClassRecord(), true}}) {
        SCOPED_TRACE(c.what);
        driver.reset();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        game::GameData local = Record(42);
        local.bestScore = 30;
        WriteLocalSave(local);
        PrepareAccount(c.cloud);
        Start();
        Do("until profile.isLoaded == true 5");
        EXPECT_EQ(Profile()["bestScore"], 30);
        EXPECT_EQ(Logged("Load success"), 0);
        if (c.writtenBack) {
            EXPECT_EQ(Profile()["coinNo"], 10);
            Do("until log has \"Save success\" 3");
            EXPECT_EQ(CloudRecord()->coinNo, 10);
            EXPECT_EQ(CloudRecord()->bestScore, 30);
            continue;
        }
        EXPECT_EQ(Profile()["coinNo"], 42);
        EXPECT_EQ(LoggedHaving("the saved game cannot be read", "errors"), 1);
        // Saves while playing and the quit save go to the device; the cloud keeps its bytes.
        Do("pause");
        Do("resume");
        Do("wait 1");
        Do("restart-app");
        EXPECT_EQ(Logged("Save success"), 0);
        EXPECT_EQ(CloudSave()->data, c.cloud);
        EXPECT_FALSE(std::filesystem::exists(PendingPath()));
        EXPECT_EQ(LocalSave().bestScore, 30);
    }
}

// The follow reward through the settings screen; returns with the payment made (and its save asked for).
void EarnFollowReward(CloudGame& g) {
    g.Do("click settingButton");
    g.Do("until scene == setting 3");
    g.Do("wait 0.5");
    for (int i = 0; i < 3; ++i) g.Do("click facebookButton");
    g.Do("wait 1.4");
}

TEST_F(CloudGame, QuittingRightAfterAFollowRewardCommitsItToTheCloud) {
    PrepareAccount(game::save::EncodeGameData(Record(500)));
    Start();
    Do("until profile.isLoaded == true 5");
    Do("until profile.coinNo == 500 1");
    EarnFollowReward(*this);
    ASSERT_EQ(Profile()["coinNo"], 520);
    Do("restart-app");  // quit at once
    ASSERT_TRUE(CloudRecord().has_value());
    EXPECT_EQ(CloudRecord()->coinNo, 520);
    EXPECT_EQ(CloudRecord()->PendingUnlock, std::optional(std::vector<std::int32_t>{kDiduridi}));
    EXPECT_FALSE(std::filesystem::exists(PendingPath()));
    EXPECT_EQ(LocalSave().coinNo, 10) << "the device's own profile is not the signed-in player's";
}

TEST_F(CloudGame, AQuitSaveThatCannotReachTheCloudIsKeptAndCommittedAtTheNextStart) {
    for (bool offline : {true, false}) {
        SCOPED_TRACE(offline ? "offline" : "slow network");
        driver.reset();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        settings.services = {};
        settings.services.answerDelay = 0.2;
        PrepareAccount(game::save::EncodeGameData(Record(500)));
        Start();
        Do("until profile.coinNo == 500 5");
        if (offline) settings.services.offline = true;
        else settings.services.answerDelay = 3;  // longer than the quit waits
        Apply();
        EarnFollowReward(*this);
        ASSERT_EQ(Profile()["coinNo"], 520);
        Do("restart-app");
        EXPECT_EQ(Logged("Cloud save unfinished at quit, kept on this device until the next sign-in"), 1);
        ASSERT_TRUE(std::filesystem::exists(PendingPath()));
        EXPECT_EQ(CloudRecord()->coinNo, 500);
        EXPECT_EQ(LocalSave().coinNo, 10);

        // The next start is online: the kept snapshot is newer than the cloud save, so it is loaded and committed.
        settings.services = {};
        settings.services.answerDelay = 0.2;
        Apply();
        Do("until profile.coinNo == 520 5");
        Do("until log has \"Save success\" 3");
        EXPECT_EQ(CloudRecord()->coinNo, 520);
        EXPECT_EQ(CloudRecord()->PendingUnlock, std::optional(std::vector<std::int32_t>{kDiduridi}));
        EXPECT_FALSE(std::filesystem::exists(PendingPath()));
    }
}

TEST_F(CloudGame, AKeptQuitSaveOlderThanTheCloudSaveIsDropped) {
    PrepareAccount(game::save::EncodeGameData(Record(500)), kNow - 10);
    const game::PendingQuitSave older{"Player", kNow - 100, game::save::EncodeGameData(Record(999))};
    WriteBytes(PendingPath(), game::EncodePendingQuitSave(older));
    const game::PendingQuitSave otherAccount{"Someone", kNow, game::save::EncodeGameData(Record(999))};
    WriteBytes(PendingPath("Someone"), game::EncodePendingQuitSave(otherAccount));
    Start();
    Do("until profile.isLoaded == true 5");
    Do("wait 1");
    EXPECT_EQ(Profile()["coinNo"], 500);
    EXPECT_FALSE(std::filesystem::exists(PendingPath()));
    EXPECT_TRUE(std::filesystem::exists(PendingPath("Someone")));  // another account's stays for it
    EXPECT_EQ(Logged("Save success"), 0);
}

TEST_F(CloudGame, AFollowRewardIsPaidOnceAndSavedEvenWhenTheScreenIsLeftAtOnce) {
    Start();
    Do("until profile.isLoaded == true 5");  // no account here: the local profile
    Do("click settingButton");
    Do("until scene == setting 3");
    Do("wait 0.5");
    for (int i = 0; i < 3; ++i) Do("click facebookButton");
    Do("click back");
    Do("until scene == 01 3");
    // Back on the settings screen before the payment: the offer is gone and a fourth press only opens the page.
    Do("click settingButton");
    Do("until scene == setting 3");
    Do("click facebookButton");
    Do("wait 2");
    EXPECT_EQ(Profile()["coinNo"], 30);
    EXPECT_EQ(Profile()["PendingUnlock"], Json::array({kDiduridi}));
    EXPECT_EQ(LocalSave().coinNo, 30);  // saved with the payment
    EXPECT_EQ(LocalSave().PendingUnlock, std::optional(std::vector<std::int32_t>{kDiduridi}));
    Do("expect labels.fbcoinno == \"\"");
}

TEST_F(CloudGame, ALockedAccountStoreIsOpenedAgainAndAnswersFailuresWithoutStalling) {
    PrepareAccount(game::save::EncodeGameData(Record(500)));
    {
        StoreLock lock(StorePath());
        Start();
        Do("until log has \"Sign-in failed\" 3");
        EXPECT_EQ(Profile()["isLoaded"], true);
        EXPECT_EQ(Profile()["coinNo"], 10);
    }
    // The lock is gone: signing in from the settings screen works without a restart.
    Do("click settingButton");
    Do("until scene == setting 3");
    Do("wait 0.5");
    Do("click signinButton");
    Do("frames 2");
    Do("click ServicesSignInAccept");
    Do("until log has \"Signed in\" 3");
    Do("until profile.coinNo == 500 3");
    {
        // Locked during play: the save's request fails like a busy network service, and play goes on.
        StoreLock lock(StorePath());
        Do("pause");
        Do("resume");
        Do("wait 1");
        EXPECT_EQ(Logged("Save success"), 0);
    }
    Do("pause");
    Do("resume");
    Do("until log has \"Save success\" 3");
}

TEST_F(CloudGame, SigningOutAndInAgainKeepsTheCloudProfile) {
    WriteLocalSave(Record(5, {1, 2, 3, 4, 5}));
    PrepareAccount(game::save::EncodeGameData(Record(500, {7, 8})));
    Start();
    Do("until profile.coinNo == 500 5");
    EXPECT_EQ(Profile()["PendingUnlock"], Json::array({7, 8}));
    Do("click settingButton");
    Do("until scene == setting 3");
    Do("wait 0.5");
    Do("click signinButton");  // signs out: the device's own profile
    EXPECT_EQ(Profile()["coinNo"], 5);
    EXPECT_EQ(Profile()["PendingUnlockNo"], 5);
    Do("pause");
    Do("resume");
    Do("click signinButton");
    Do("frames 2");
    Do("click ServicesSignInAccept");
    Do("until profile.coinNo == 500 3");
    EXPECT_EQ(Profile()["PendingUnlock"], Json::array({7, 8}));
    EXPECT_EQ(CloudRecord()->coinNo, 500);
    EXPECT_EQ(LocalSave().coinNo, 5);
}

TEST(PendingQuitSaveFile, KeepsAnyAccountNameAndRefusesDamagedFiles) {
    const game::PendingQuitSave kept{"Ann / Ö\n..", kNow + 0.25, game::save::EncodeGameData(Record(520))};
    const Bytes file = game::EncodePendingQuitSave(kept);
    std::string error;
    std::optional<game::PendingQuitSave> back = game::DecodePendingQuitSave(file, &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->account, kept.account);
    EXPECT_DOUBLE_EQ(back->stampUtc, kept.stampUtc);
    EXPECT_EQ(back->data, kept.data);
    EXPECT_EQ(game::PendingQuitSaveFileName(kept.account).find('/'), std::string::npos);

    auto text = [](const std::string& t) { return Bytes(t.begin(), t.end()); };
    for (const Bytes& damaged : {Bytes{}, text("quorvanta pending cloud save 2\naccount 41\nstamp 1 x\n\n"),
                                 text("quorvanta pending cloud save 1\naccount 4g\nstamp 1 x\n\n"),
                                 text("quorvanta pending cloud save 1\naccount 41\nstamp soon\n\n"),
                                 text("quorvanta pending cloud save 1\naccount 41\nstamp 1 x\n")}) {
        error.clear();
        EXPECT_FALSE(game::DecodePendingQuitSave(damaged, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace keepertest
