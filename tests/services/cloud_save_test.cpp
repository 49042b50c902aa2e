// The keeper's cloud half through the stand-in: the first sign-in without a cloud save, a cloud record replacing
// the local profile, the save's description, OpenSave while signed out, answers in any order and after a
// sign-out, and what happens when the cloud cannot be opened, read or written, or holds bytes it cannot read.
#include "services_fixture.hpp"

namespace servicestest {
namespace {

using CloudSaveTest = ServicesFixture;

TEST_F(CloudSaveTest, FirstSignInKeepsTheLocalProfileAndTheNextSaveWritesItToTheCloud) {
    WriteLocalSave(Record(42));
    RememberAccount();
    Boot();
    ASSERT_TRUE(Until([&] { return Keeper().isLoaded; }));
    EXPECT_EQ(Keeper().coinNo, 42);
    EXPECT_EQ(Logged("Load success"), 0);
    ASSERT_TRUE(CloudSave().has_value());  // opening created it, empty
    EXPECT_TRUE(CloudSave()->data.empty());

    clock.SetUtcOffsetSeconds(3600);
    clock.Set(kNow + 5000);
    Keeper().coinNo = 43;
    Keeper().SaveData();
    EXPECT_TRUE(Keeper().isSaving);
    Keeper().coinNo = 44;  // the cloud gets the profile as it is when the open answers
    ASSERT_TRUE(Until([&] { return Logged("Save success") == 1; }));
    ASSERT_TRUE(CloudRecord().has_value());
    EXPECT_EQ(CloudRecord()->coinNo, 44);
    pf::TestClock local(kNow + 5000.5);
    local.SetUtcOffsetSeconds(3600);
    EXPECT_EQ(CloudSave()->description, "Saved at " + local.LocalDateTimeText());
    // Signed in, saves go to the cloud only.
    EXPECT_EQ(game::save::DecodeGameData(ReadFile(SavePath())).data->coinNo, 42);
}

TEST_F(CloudSaveTest, ACloudRecordReplacesTheLocalProfileWhole) {
    game::GameData local = Record(5, {1, 2, 3, 4, 5});
    local.bestScore = 300;
    WriteLocalSave(local);
    game::GameData cloud = Record(9, {7, 8});
    cloud.characterUnlocked[7] = cloud.characterUnlocked[8] = false;
    cloud.characterUnlocked[12] = true;
    cloud.characterSelected = 12;
    PutCloudSave(game::save::EncodeGameData(cloud));
    RememberAccount();
    Boot();
    EXPECT_EQ(Keeper().PendingUnlockNo, 5);
    ASSERT_TRUE(Until([&] { return Keeper().isLoaded; }));
    EXPECT_EQ(Keeper().PendingUnlockNo, 2);
    EXPECT_EQ(Keeper().PendingUnlock, (std::vector<std::int32_t>{7, 8}));
    EXPECT_EQ(Keeper().coinNo, 9);
    EXPECT_EQ(Keeper().bestScore, 0);
    EXPECT_EQ(Keeper().characterSelected, 12);
    EXPECT_EQ(Logged("Load success"), 1);
    EXPECT_EQ(game::save::DecodeGameData(ReadFile(SavePath())).data, local);  // the local file is left alone
}

TEST_F(CloudSaveTest, OpenSaveWhileSignedOutDoesNothing) {
    Boot();
    Settle();
    Keeper().isSaving = true;
    const std::size_t pending = services->answers().pending();
    Keeper().OpenSave(false);
    EXPECT_TRUE(Keeper().isSaving);
    EXPECT_EQ(services->answers().pending(), pending);
}

TEST_F(CloudSaveTest, EachOpenAnswerFollowsItsOwnRequestsPurposeInAnyOrder) {
    // A read and a write in flight once the cloud profile is in play: whichever answers first, the write
    // commits the live profile and the late read changes nothing (it would put an older copy over the play).
    struct Case {
        bool firstSaving;
        double firstDelay, secondDelay;
    };
    for (const Case& c : {Case{false, 0.5, 0.1}, Case{false, 0.1, 0.5}, Case{true, 0.5, 0.1}, Case{true, 0.1, 0.5}}) {
        SCOPED_TRACE(testing::Message() << c.firstSaving << " " << c.firstDelay);
        Restart();
        PutCloudSave(game::save::EncodeGameData(Record(9)));
        RememberAccount();
        settings.services.answerDelay = 0.25;
        Apply();
        Boot();
        ASSERT_TRUE(Until([&] { return Keeper().isLoaded; }));
        ClearLog();
        Keeper().coinNo = 11;
        settings.services.answerDelay = c.firstDelay;
        Apply();
        Keeper().OpenSave(c.firstSaving);
        settings.services.answerDelay = c.secondDelay;
        Apply();
        Keeper().OpenSave(!c.firstSaving);
        Seconds(2);
        EXPECT_EQ(Logged("Save success"), 1);
        EXPECT_EQ(Logged("Load success"), 0);
        EXPECT_EQ(CloudRecord()->coinNo, 11);
        EXPECT_EQ(Keeper().coinNo, 11);
    }
}

TEST_F(CloudSaveTest, AnswersForASignInThatHasEndedAreDropped) {
    // Signed out while the cloud read is on its way: the device's profile stays in play.
    WriteLocalSave(Record(5));
    PutCloudSave(game::save::EncodeGameData(Record(9)));
    RememberAccount();
    Boot();
    ASSERT_TRUE(Until([&] { return Logged("Signed in") == 1; }));
    Controller().SignIn();  // signed in: this signs out
    Settle();
    EXPECT_EQ(Keeper().coinNo, 5);
    EXPECT_EQ(Logged("Load success"), 0);
}

TEST_F(CloudSaveTest, AFailedCloudOpenOrReadAfterSignInFallsBackToTheLocalProfile) {
    for (bool openFails : {true, false}) {
        Restart();
        WriteLocalSave(Record(5));
        PutCloudSave(game::save::EncodeGameData(Record(9)));
        RememberAccount();
        settings.services.openFails = openFails;
        settings.services.readFails = !openFails;
        Apply();
        ClearLog();
        Boot();
        ASSERT_TRUE(Until([&] { return Logged("Signed in") == 1; }));
        EXPECT_FALSE(Keeper().isLoaded);
        ASSERT_TRUE(Until([&] { return Keeper().isLoaded; })) << openFails;
        EXPECT_EQ(Keeper().coinNo, 5);
        EXPECT_EQ(Logged("Load success"), 0);
        // Once loaded, a failed open changes nothing.
        Keeper().coinNo = 6;
        Keeper().OpenSave(false);
        Settle();
        EXPECT_EQ(Keeper().coinNo, 6);
    }
}

TEST_F(CloudSaveTest, AFailedCommitLeavesTheCloudAsItWas) {
    PutCloudSave(game::save::EncodeGameData(Record(9)));
    RememberAccount();
    Boot();
    ASSERT_TRUE(Until([&] { return Keeper().isLoaded; }));
    settings.services.commitFails = true;
    Apply();
    Keeper().coinNo = 30;
    Keeper().SaveData();
    Settle();
    EXPECT_EQ(Logged("Save success"), 0);
    EXPECT_EQ(CloudRecord()->coinNo, 9);
    EXPECT_EQ(Keeper().coinNo, 30);
}

TEST_F(CloudSaveTest, CloudBytesThatCannotBeReadAreLeftAsTheyAreAndNothingIsCommitted) {
    game::GameData local = Record(5, {3});
    local.bestScore = 30;
    WriteLocalSave(local);
    const Bytes garbage{0x00, 0x01, 0xff, 0x42};
    PutCloudSave(garbage);
    RememberAccount();
    Boot();
    ASSERT_TRUE(Until([&] { return Keeper().isLoaded; }));
    EXPECT_EQ(Keeper().coinNo, 5);
    EXPECT_EQ(Keeper().bestScore, 30);
    EXPECT_EQ(Keeper().PendingUnlockNo, 1);
    EXPECT_EQ(Logged("Load success"), 0);
    EXPECT_EQ(errors.size(), 1u);
    Keeper().coinNo = 6;
    Keeper().SaveData();
    Settle();
    EXPECT_EQ(Logged("Save success"), 0);
    EXPECT_EQ(CloudSave()->data, garbage);
    EXPECT_EQ(game::save::DecodeGameData(ReadFile(SavePath())).data->coinNo, 6);
}

}  // namespace
}  // namespace servicestest
